// The battle's pictures and fonts: LoadBattleResources queues every picture
// (each only while its handle is still 0, so calling it every frame of the
// load phase adds nothing twice) and creates the two fonts; the release
// frees them all again, with the set-up's work render targets.
#pragma once

#include <cstdint>
#include <span>

#include "framework/screen_images.h"

struct BattleImagesRecord {
    int weather[6], terrain[6], weatherW[6], terrainW[6];
    int background[16];
    int command[4], commandBase, commandCursor[4];
    int statusBase[2];
    int hpBar[4];  // G, R, B, Y
    int expBar, messageBase;
    int shards[18];
    int engagedBack, engagedEf[3];
    int shadow, skillBack, skillBase[18];
    int hitFlash[7], fainting[6], barrierBox;
    int result[8];  // back, base, title, item, level up, new doll, new skill, style change
    int markerBase, markerOwn[3], markerOpp[3];
    int sealCircle, statusRank[2], diseaseBase, disease[84];
    int seal[4][15];
    int itemRing, recoverySmall[9], recoveryLarge[18], abilityBase;
    int entryMu[3], entryDaichi[4], entryDoku[8], entryHikari, entryHonoo[5], entryKaminari[4], entryKaze[3],
        entryKoutetsu[4], entryMaboroshi[5], entryMei[3], entryMizu[5], entryOto[5], entryShizen[4], entryTou[2],
        entryYami[5], entryYume[6], entryYugami[7];
    int netResultBack, netResultWL[3], escCommand[2];
    int stand;  // the operator's or the peer's stand picture
    int font16, font11;
    // Work render targets made by the set-up: the two ability banners and the two dolls.
    int bannerTarget[2], dollTarget[2];
};
extern BattleImagesRecord BattleImages;

// The fixed rows of the battle's picture table (under "dat\rv_dat1\battle"),
// in loading order.
std::span<const ScreenImage> BattleImageTable();

// Queues what is missing and answers CountPendingLoads.
int LoadBattleResources();
// Frees every battle picture and font, the work render targets and the
// skill animations' pictures, and marks every doll sheet for release.
void ReleaseBattleResources();
