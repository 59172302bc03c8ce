#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/data/JsonMap.h"

// The records of the game server's answers. Each JSON key fills the field of the same name; a
// missing key leaves 0, an empty text or an empty list. Sanitize (below) brings the values the game
// relies on into their ranges before a record reaches its caller.
namespace Myapi {

using engine::JsonField;

// The generic answer: status 1 is success.
struct ApiResultOb {
    std::string message;
    int status = 0;
    static constexpr auto jsonFields = std::make_tuple(JsonField{"message", &ApiResultOb::message},
                                                       JsonField{"status", &ApiResultOb::status});
};

// One tower of a base: type 0 to 4, its level and the levels it lost in raids.
struct BaseBuildingOb {
    int id = 0;
    int level = 0;
    int levellost = 0;
    static constexpr auto jsonFields =
        std::make_tuple(JsonField{"id", &BaseBuildingOb::id}, JsonField{"level", &BaseBuildingOb::level},
                        JsonField{"levellost", &BaseBuildingOb::levellost});
};

// One raid the player's base suffered while the game was closed.
struct OtherAttack {
    std::string deviceid;
    std::string name;
    std::string userid;
    int type = 0;
    static constexpr auto jsonFields =
        std::make_tuple(JsonField{"deviceid", &OtherAttack::deviceid}, JsonField{"name", &OtherAttack::name},
                        JsonField{"userid", &OtherAttack::userid}, JsonField{"type", &OtherAttack::type});
};

// The login answer (also the own tower info): the base the server holds and the raids since the
// last login, summed.
struct LoginResultOb {
    int status = 0;  // non-zero: logged in
    std::string message;
    int currentcoin = 0;
    int defendwarriorlost = 0;
    int coinlost = 0;
    int attack = 0;
    int world = 0;
    std::vector<BaseBuildingOb> playerbuilding;
    std::vector<OtherAttack> listattack;
    static constexpr auto jsonFields = std::make_tuple(
        JsonField{"status", &LoginResultOb::status}, JsonField{"message", &LoginResultOb::message},
        JsonField{"currentcoin", &LoginResultOb::currentcoin},
        JsonField{"defendwarriorlost", &LoginResultOb::defendwarriorlost},
        JsonField{"coinlost", &LoginResultOb::coinlost}, JsonField{"attack", &LoginResultOb::attack},
        JsonField{"world", &LoginResultOb::world},
        JsonField{"playerbuilding", &LoginResultOb::playerbuilding},
        JsonField{"listattack", &LoginResultOb::listattack});
};

// One opponent offered for an attack: the login fields of its base, then who it is.
struct EnemyObject : LoginResultOb {
    std::string otheruserid;
    std::string otherusername;
    std::string otheruserdeviceid;
    int defendwarrior = 0;
    std::string countrycode;
    int type = 0;

    // The inherited fields are listed with the derived record as their owner, so one tuple maps all.
    template <class T>
    using Field = JsonField<EnemyObject, T>;
    static constexpr auto jsonFields = std::make_tuple(
        Field<int>{"status", &EnemyObject::status}, Field<std::string>{"message", &EnemyObject::message},
        Field<int>{"currentcoin", &EnemyObject::currentcoin},
        Field<int>{"defendwarriorlost", &EnemyObject::defendwarriorlost},
        Field<int>{"coinlost", &EnemyObject::coinlost}, Field<int>{"attack", &EnemyObject::attack},
        Field<int>{"world", &EnemyObject::world},
        Field<std::vector<BaseBuildingOb>>{"playerbuilding", &EnemyObject::playerbuilding},
        Field<std::vector<OtherAttack>>{"listattack", &EnemyObject::listattack},
        Field<std::string>{"otheruserid", &EnemyObject::otheruserid},
        Field<std::string>{"otherusername", &EnemyObject::otherusername},
        Field<std::string>{"otheruserdeviceid", &EnemyObject::otheruserdeviceid},
        Field<int>{"defendwarrior", &EnemyObject::defendwarrior},
        Field<std::string>{"countrycode", &EnemyObject::countrycode}, Field<int>{"type", &EnemyObject::type});
};

// The opponents answer.
struct GetOtherResultOb {
    std::vector<EnemyObject> players;
    int status = 0;
    std::string message;
    static constexpr auto jsonFields = std::make_tuple(JsonField{"players", &GetOtherResultOb::players},
                                                       JsonField{"status", &GetOtherResultOb::status},
                                                       JsonField{"message", &GetOtherResultOb::message});
};

// One player who raided the player's base, with that player's own base.
struct EnemyRevengerObj {
    std::string name;
    std::string deviceid;
    std::string userid;
    int type = 0;
    int attack = 0;
    int coin = 0;
    int world = 0;
    std::string countrycode;
    int defendwarrior = 0;
    std::vector<BaseBuildingOb> playerbuilding;
    static constexpr auto jsonFields = std::make_tuple(
        JsonField{"name", &EnemyRevengerObj::name}, JsonField{"deviceid", &EnemyRevengerObj::deviceid},
        JsonField{"userid", &EnemyRevengerObj::userid}, JsonField{"type", &EnemyRevengerObj::type},
        JsonField{"attack", &EnemyRevengerObj::attack}, JsonField{"coin", &EnemyRevengerObj::coin},
        JsonField{"world", &EnemyRevengerObj::world},
        JsonField{"countrycode", &EnemyRevengerObj::countrycode},
        JsonField{"defendwarrior", &EnemyRevengerObj::defendwarrior},
        JsonField{"playerbuilding", &EnemyRevengerObj::playerbuilding});
};

// The revenge list answer.
struct GetListRevengeResult {
    std::vector<EnemyRevengerObj> listattack;
    int status = 0;
    static constexpr auto jsonFields =
        std::make_tuple(JsonField{"listattack", &GetListRevengeResult::listattack},
                        JsonField{"status", &GetListRevengeResult::status});
};

// The install-tracking answer.
struct LogInstallOb {
    std::string message;
    int status = 0;
    static constexpr auto jsonFields = std::make_tuple(JsonField{"message", &LogInstallOb::message},
                                                       JsonField{"status", &LogInstallOb::status});
};

// One reward of a gift code.
struct GiftCodeRewardOb {
    int amount = 0;
    int type = 0;
    static constexpr auto jsonFields = std::make_tuple(JsonField{"amount", &GiftCodeRewardOb::amount},
                                                       JsonField{"type", &GiftCodeRewardOb::type});
};

// The gift-code answer.
struct GiftCodeOb {
    std::string message;
    std::vector<GiftCodeRewardOb> rewards;
    int status = 0;
    // Grants the rewards: the game grants nothing for a gift code.
    void RcvReward() const {}
    static constexpr auto jsonFields =
        std::make_tuple(JsonField{"message", &GiftCodeOb::message},
                        JsonField{"rewards", &GiftCodeOb::rewards}, JsonField{"status", &GiftCodeOb::status});
};

// Bring what the game spends, loads or shows into range, with a debug line for each value changed:
// worlds 1 to 3, tower ids 0 to 4 (other towers are dropped), tower levels and levels lost 0 to 10,
// defenders 0 to 50, coins and attack 0 or more, country codes two lower-case letters or empty.
void Sanitize(LoginResultOb& record);
void Sanitize(EnemyObject& record);
void Sanitize(GetOtherResultOb& record);
void Sanitize(EnemyRevengerObj& record);
void Sanitize(GetListRevengeResult& record);

}  // namespace Myapi
