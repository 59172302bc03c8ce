#pragma once

// The crowd's parts on the fixed maps of the first levels. Main thread.
namespace content {

// Registers again every fixed-map template of the level catalogue so that its copies come dressed:
// each "NeutralSoldier_*" anchor of a map's parts becomes a neutral soldier and each bare "JumpPad"
// anchor gets its pad. Anchors that are dressed already are left alone, so this stays right if the
// templates come dressed one day. Call after the level templates are registered.
void DressFixedMaps();

}  // namespace content
