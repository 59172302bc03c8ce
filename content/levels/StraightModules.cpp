// The straight module families: start box, jump, plain obstacle and speed modules.
#include <vector>

#include "content/levels/LevelFamilies.h"
#include "content/levels/ModuleParts.h"

namespace content::level_families {

namespace {

// Registering and listing happen in one pass, so the order of a table is the order of its
// catalogue list, and a path is added only after its template has been handed to the registry. The
// function appends and does not clear, so running a family twice would list its paths twice.
void RegisterAll(const std::vector<StraightModuleSpec>& specs, std::vector<std::string>& paths) {
    for (const StraightModuleSpec& entry : specs) {
        // The template's builder captures the entry by value, so the temporary table that the
        // callers pass may be destroyed as soon as this function returns.
        RegisterStraightModule(entry);
        paths.push_back(entry.path);
    }
}

// A jump module: a gap in the path with a jumper pad before it.
StraightModuleSpec Jump(std::string name, float length, int hard, bool early, int soldiers,
                        bool overBegin = false, bool emptyEnd = true) {
    // The fields not set here keep the defaults of StraightModuleSpec: start position 4 and a
    // pickup anchor, which BuildStraightModule puts at a quarter of the length past the centre,
    // beyond the gap.
    StraightModuleSpec spec;
    spec.path = "Modules/Jump/" + name;
    spec.type = Map_item_type::Jumping;
    spec.length = length;
    spec.hardlevel = hard;
    spec.isUse4StartLevel = early;
    spec.isOverBegin = overBegin;
    spec.isEmptyEnd = emptyEnd;
    spec.neutralSoldiers = soldiers;
    // Positions count from the module's centre with the entry at negative z. A length of 25 puts
    // the pad at z = -3.125 and the gap at 3.125. Neither name starts with "Obstacle_", so the
    // soldiers stay at their preferred place, here z = -6.25, ahead of the pad.
    spec.props = {{"JumpPad", {0, 0, -length / 8.0f}}, {"Gap", {0, -1, length / 8.0f}}};
    return spec;
}

// A plain module: obstacles (named after their kind) across the path.
StraightModuleSpec Plain(std::string name, float length, int hard, bool early, int soldiers,
                         std::vector<PropAnchor> obstacles, bool overBegin = false, bool emptyEnd = true) {
    StraightModuleSpec spec;
    spec.path = "Modules/Module/" + name;
    spec.type = Map_item_type::Module;
    spec.length = length;
    spec.hardlevel = hard;
    spec.isUse4StartLevel = early;
    spec.isOverBegin = overBegin;
    spec.isEmptyEnd = emptyEnd;
    spec.neutralSoldiers = soldiers;
    // The prefix "Obstacle_" is what makes FirstRowAlong keep soldiers away, so a new hazard needs
    // it. HammerRow shows the effect: its 10 soldiers make three rows, preferred at z = -12.5,
    // -10.5 and -8.5, which is too near the hammer at -8. The rows move back in steps of 0.5 to
    // -15, -13 and -11, exactly 3 units clear.
    spec.props = std::move(obstacles);
    return spec;
}

// A speed module: a boost pad at its entry.
StraightModuleSpec Speed(std::string name, float length, int hard, bool early, int soldiers) {
    StraightModuleSpec spec;
    spec.path = "Modules/Speed/" + name;
    spec.type = Map_item_type::Speed;
    spec.length = length;
    spec.hardlevel = hard;
    spec.isUse4StartLevel = early;
    spec.neutralSoldiers = soldiers;
    // The entry edge lies at minus half the length, so the pad is 3 units inside it whatever the
    // length: z = -22 for a module 50 long.
    spec.props = {{"BoostPad", {0, 0, -length / 2.0f + 3.0f}}};
    return spec;
}

}  // namespace

// The start box has a catalogue field of its own and joins no list. With no soldiers, props or
// pickup anchor, the built module is its root with the "Path" ground piece.
void RegisterStartBox(LevelCatalogue& catalogue) {
    StraightModuleSpec box;
    box.path = "Modules/StartBox";
    box.type = Map_item_type::Module_empty2;
    box.length = 12.5f;
    box.isUse4StartLevel = true;
    box.hasItemAnchor = false;
    RegisterStraightModule(box);
    catalogue.startBox = box.path;
}

void RegisterJumpModules(LevelCatalogue& catalogue) {
    RegisterAll({Jump("GapSmall", 25.0f, 1, true, 4), Jump("GapWide", 37.5f, 1, true, 6),
                 Jump("DoubleGap", 50.0f, 2, true, 8, false, false), Jump("SpikeGap", 37.5f, 2, false, 4),
                 Jump("PillarHop", 50.0f, 3, false, 6, true), Jump("LongLeap", 62.5f, 3, false, 8),
                 Jump("TripleGap", 75.0f, 4, false, 10, true), Jump("SawGap", 50.0f, 4, false, 6)},
                catalogue.jumps);
}

// TriggerButton lacks the obstacle prefix, so it does not push soldiers away, while the trap
// behind it does count.
void RegisterPlainModules(LevelCatalogue& catalogue) {
    RegisterAll(
        {Plain("WallGate", 25.0f, 1, true, 6, {{"Obstacle_Wall", {-4, 0, 0}}}),
         Plain("SawLane", 37.5f, 1, true, 8, {{"Obstacle_Saw", {0, 0, 0}}}),
         Plain("HammerRow", 50.0f, 1, true, 10,
               {{"Obstacle_Hammer_0", {-4, 0, -8}}, {"Obstacle_Hammer_1", {4, 0, 8}}}, false, false),
         Plain("RollingLogs", 37.5f, 1, true, 6, {{"Obstacle_Log", {0, 0, 5}}}, true),
         Plain("SpikePits", 25.0f, 2, true, 4, {{"Obstacle_SpikePit", {3, 0, 0}}}),
         Plain("PushBlocks", 50.0f, 2, true, 8,
               {{"Obstacle_PushBlock_0", {-5, 0, -5}}, {"Obstacle_PushBlock_1", {5, 0, 5}}}),
         Plain("TrapButton", 37.5f, 2, false, 6,
               {{"TriggerButton", {0, 0, -8}}, {"Obstacle_Trap", {0, 0, 6}}}),
         Plain("SwingingAxes", 50.0f, 3, true, 8,
               {{"Obstacle_Axe_0", {0, 0, -10}}, {"Obstacle_Axe_1", {0, 0, 10}}}, true),
         Plain("LaserFence", 37.5f, 3, false, 6, {{"Obstacle_Laser", {0, 1, 0}}}, false, false),
         Plain("CrusherRun", 62.5f, 4, false, 10,
               {{"Obstacle_Crusher_0", {0, 0, -15}}, {"Obstacle_Crusher_1", {0, 0, 15}}}),
         Plain("FireJets", 50.0f, 4, false, 8, {{"Obstacle_FireJet", {-3, 0, 0}}}, true),
         Plain(
             "Gauntlet", 75.0f, 3, false, 12,
             {{"Obstacle_Saw", {-4, 0, -20}}, {"Obstacle_Hammer", {4, 0, 0}}, {"Obstacle_Axe", {0, 0, 20}}})},
        catalogue.modules);
}

void RegisterSpeedModules(LevelCatalogue& catalogue) {
    RegisterAll({Speed("BoostStraight", 50.0f, 1, true, 4), Speed("BoostSlalom", 62.5f, 2, true, 6),
                 Speed("BoostRamp", 75.0f, 3, false, 8)},
                catalogue.speeds);
}

}  // namespace content::level_families
