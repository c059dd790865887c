// The battle scene's registration with the framework: scene 20, the static
// records and the doll picture cache's start-up and per-frame release.
#pragma once

void RegisterBattleSceneModule();
// Fills the battle rules' scene services with the scene's own functions
// (StartBattle does it; headless programs keep the defaults).
void UseBattleSceneServices();
// Both command packets in their program-start state.
int InitCommandPackets();
