/*
 * Builds the list of battle pictures once, queues what is still missing from it and frees
 * everything when the battle ends. Each row ties a file to a handle inside BattleImages, and a
 * handle of 0 means that nothing has been loaded into it yet. Since a queued request also leaves
 * its handle at 0, the load queue is searched by handle address before anything is added.
 * Backgrounds, the stand picture, doll sheets and skill animations depend on the battle, so they
 * are queued outside the table, after the battle state has been filled in.
 */
#include "battle_scene/battle_resources.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_scene.h"
#include "data/doll_operator.h"
#include "skill_rules/skill_rules.h"
#include "battle_scene/skill_anim_link.h"
#include "battle_scene/doll_pictures.h"
#include "data/data_paths.h"
#include "data/tables.h"
#include "framework/load_queue.h"
#include "platform/image.h"
#include "platform/text.h"

BattleImagesRecord BattleImages;

namespace {

constexpr const char* kBattleFontFace = "MS Gothic";
// The table's first rows: kisyo, chiso, kisyoW and chisoW for each of the six.
constexpr size_t kWeatherTerrainRows = 24;

using K = ScreenImageKind;

std::vector<ScreenImage> MakeTable() {
    BattleImagesRecord& b = BattleImages;
    std::vector<ScreenImage> t;
    // The rows keep bare char pointers, so a formatted name must neither move nor die. A deque
    // leaves its elements where they are when it grows at the end; a vector would relocate them
    // and could leave the pointers dangling. It is static because the table is too.
    static std::deque<std::string> names;  // keeps the formatted names in place
    auto named = [&](std::string name) -> const char* {
        names.push_back(std::move(name));
        return names.back().c_str();
    };
    // Four rows for each of six values make the 24 that kWeatherTerrainRows counts.
    // LoadBattleResources splits the table there, so a row added or moved here needs that constant
    // changed with it.
    for (int i = 0; i < 6; ++i) {
        t.push_back({named("mainGr\\kisyo" + std::to_string(i) + ".png"), &b.weather[i]});
        t.push_back({named("mainGr\\chiso" + std::to_string(i) + ".png"), &b.terrain[i]});
        t.push_back({named("mainGr\\kisyo" + std::to_string(i) + "W.png"), &b.weatherW[i]});
        t.push_back({named("mainGr\\chiso" + std::to_string(i) + "W.png"), &b.terrainW[i]});
    }
    auto whole = [&](const char* file, int* h) { t.push_back({file, h}); };
    // The handle argument is the first element of an array that must hold at least `cells`
    // entries. The cell count may be smaller than the grid: the shards take 18 cells from a sheet
    // of 4 by 5.
    auto divided = [&](const char* file, int* h, int cells, int cols, int rows, int w, int hgt) {
        t.push_back({file, h, K::Divided, cells, cols, rows, w, hgt});
    };
    divided("mainGr\\command.png", b.command, 4, 1, 4, 91, 32);
    whole("mainGr\\commandBase.png", &b.commandBase);
    divided("mainGr\\commandCsr.png", b.commandCursor, 4, 2, 2, 20, 20);
    whole("mainGr\\statusBase1.png", &b.statusBase[0]);
    whole("mainGr\\statusBase2.png", &b.statusBase[1]);
    whole("mainGr\\hpBarG.png", &b.hpBar[0]);
    whole("mainGr\\hpBarR.png", &b.hpBar[1]);
    whole("mainGr\\hpBarB.png", &b.hpBar[2]);
    whole("mainGr\\hpBarY.png", &b.hpBar[3]);
    whole("mainGr\\expBar.png", &b.expBar);
    whole("mainGr\\messageBase.png", &b.messageBase);
    divided("mainGr\\kakera.png", b.shards, 18, 4, 5, 32, 32);
    whole("mainGr\\engagedBack.png", &b.engagedBack);
    whole("mainGr\\engagedEf.png", &b.engagedEf[0]);
    whole("mainGr\\engagedEf2.png", &b.engagedEf[1]);
    whole("mainGr\\engagedEf3.png", &b.engagedEf[2]);
    whole("mainGr\\shadow.png", &b.shadow);
    whole("mainGr\\skillBack.png", &b.skillBack);
    divided("mainGr\\skillBase.png", b.skillBase, 18, 2, 9, 210, 52);
    divided("mainGr\\barrierA.png", b.hitFlash, 7, 7, 1, 64, 64);
    divided("mainGr\\barrierB.png", b.fainting, 6, 6, 1, 64, 64);
    whole("mainGr\\barrierOp.png", &b.barrierBox);
    const char* const result[8] = {"resultBack", "resultBase",   "resultTitle",    "resultItem",
                                   "resultLvUp", "resultNewDoll", "resultNewSkill", "resultStyleChange"};
    for (int i = 0; i < 8; ++i) whole(named(std::string("mainGr\\") + result[i] + ".png"), &b.result[i]);
    whole("mainGr\\handleDollBase.png", &b.markerBase);
    divided("mainGr\\handleDollOwn.png", b.markerOwn, 3, 3, 1, 18, 20);
    divided("mainGr\\handleDollOpp.png", b.markerOpp, 3, 3, 1, 18, 20);
    whole("mainGr\\sealMgc.png", &b.sealCircle);
    divided("mainGr\\statusRank.png", b.statusRank, 2, 1, 2, 128, 16);
    whole("mainGr\\diseaseBase.png", &b.diseaseBase);
    divided("mainGr\\disease.png", b.disease, 84, 6, 14, 27, 27);
    for (int i = 0; i < 4; ++i)
        divided(named("mainGr\\seal" + std::to_string(i) + ".png"), b.seal[i], 15, 5, 3, 64, 64);
    whole("mainGr\\accCons.png", &b.itemRing);
    divided("mainGr\\recovery1.png", b.recoverySmall, 9, 3, 3, 64, 48);
    divided("mainGr\\recovery2.png", b.recoveryLarge, 18, 6, 3, 96, 80);
    whole("mainGr\\abilityBase.png", &b.abilityBase);
    // Most entry sheets share cells of 100 by 100; the two with other cell sizes call divided
    // directly.
    auto entry = [&](const char* file, int* h, int cells, int cols, int rows) {
        divided(file, h, cells, cols, rows, 100, 100);
    };
    entry("entry\\mu.png", b.entryMu, 3, 3, 1);
    entry("entry\\daichi.png", b.entryDaichi, 4, 4, 1);
    entry("entry\\doku.png", b.entryDoku, 8, 4, 2);
    whole("entry\\hikari.png", &b.entryHikari);
    entry("entry\\honoo.png", b.entryHonoo, 5, 5, 1);
    entry("entry\\kaminari.png", b.entryKaminari, 4, 4, 1);
    entry("entry\\kaze.png", b.entryKaze, 3, 3, 1);
    entry("entry\\koutetsu.png", b.entryKoutetsu, 4, 4, 1);
    entry("entry\\maboroshi.png", b.entryMaboroshi, 5, 5, 1);
    entry("entry\\mei.png", b.entryMei, 3, 3, 1);
    entry("entry\\mizu.png", b.entryMizu, 5, 5, 1);
    entry("entry\\oto.png", b.entryOto, 5, 5, 1);
    entry("entry\\shizen.png", b.entryShizen, 4, 4, 1);
    entry("entry\\tou.png", b.entryTou, 2, 2, 1);
    entry("entry\\yami.png", b.entryYami, 5, 5, 1);
    divided("entry\\yume.png", b.entryYume, 6, 6, 1, 75, 61);
    divided("entry\\yugami.png", b.entryYugami, 7, 7, 1, 55, 55);
    whole("mainGr\\netResultBack.png", &b.netResultBack);
    divided("mainGr\\netResultWL.png", b.netResultWL, 3, 1, 3, 106, 36);
    divided("mainGr\\escCommand.png", b.escCommand, 2, 1, 2, 91, 32);
    return t;
}

// Built on the first call and kept from then on. The rows point into the global BattleImages, so
// the same table serves every later battle, for loading and for release.
const std::vector<ScreenImage>& Table() {
    static const std::vector<ScreenImage> table = MakeTable();
    return table;
}

// The load queue leaves a handle at 0 until it starts the load, so a row is
// skipped while its request is still waiting in the queue.
bool Waiting(const int* handle) {
    for (int i = 0; i < ImageLoadQueue.count; ++i)
        if (ImageLoadQueue.target[i] == handle) return true;
    return false;
}

// Rows are passed on one at a time because each needs its own test. For a divided sheet the handle
// tested is that of its first cell, which stands for the whole sheet.
void QueueRows(std::span<const ScreenImage> rows) {
    for (const ScreenImage& row : rows)
        if (*row.handle == 0 && !Waiting(row.handle)) QueueScreenImages(kBattleDataFolder, std::span(&row, 1));
}

void QueueOnce(const char* path, int* handle) {
    if (*handle == 0 && !Waiting(handle)) QueueImageLoad(path, handle);
}

// The skill animations ask for all their sheets in every frame of the
// loading phase, and a sheet that serves two animations is asked for by
// both: a request made from `from` on whose handle variable is already
// waiting in the queue is taken back, so each picture is queued once.
void DropRepeatedRequests(int32_t from) {
    ImageLoadQueueState& q = ImageLoadQueue;
    // Seeded with the requests made before `from`, so a new request is dropped whether it repeats
    // an older one or another new one. With `from` 10 and new targets A, B, A, C at 10 to 13, the
    // second A is skipped, C moves from 13 to 12 and the count becomes 13.
    std::unordered_set<const int32_t*> waiting(q.target, q.target + from);
    int32_t kept = from;
    for (int32_t i = from; i < q.count; ++i) {
        if (!waiting.insert(q.target[i]).second) continue;
        // Until the first repeat is found both indexes are equal, and moving a path onto itself
        // could lose its text. All the parallel arrays must be copied together, or a request would
        // load with another's settings.
        if (kept != i) {
            q.kind[kept] = q.kind[i];
            q.path[kept] = std::move(q.path[i]);
            q.target[kept] = q.target[i];
            std::copy(std::begin(q.cells[i]), std::end(q.cells[i]), q.cells[kept]);
            q.soundMode[kept] = q.soundMode[i];
        }
        ++kept;
    }
    for (int32_t i = kept; i < q.count; ++i) q.path[i].clear();
    q.count = kept;
}

int CreateBattleFont(int size, int edge) { return CreateFontToHandle(kBattleFontFace, size, 2, 1, -1, edge, 0); }

void QueueBackgrounds() {
    const BattleState& state = GetBattleState();
    // A kind outside the location table falls back to location 0, which keeps both the name lookup
    // and the flag index in range.
    const int kind = state.backgroundKind < kMapLocationCount ? state.backgroundKind : 0;
    const char* prefix = TableStringAt(GetMapNameTable().locationColumn2, uint16_t(kind));
    const uint8_t* flags = GetLocationBgFlags();
    for (int i = 0; i < 16; ++i) {
        // Each location has 16 flags in a row, one per background picture: location 3, picture 5
        // is flag 53. A picture whose flag is clear is never requested, so its handle stays 0.
        if (!flags[kind * 16 + i]) continue;
        char path[256];
        std::snprintf(path, sizeof path, "%s\\locationBG\\%s%d.png", kBattleDataFolder, prefix ? prefix : "", i);
        QueueOnce(path, &BattleImages.background[i]);
    }
}

void QueueStandPicture() {
    const uint8_t type = GetBattleState().battleType;
    // Stays negative for the battle types without a stand picture, and an operator's own negative
    // number is skipped in the same way. Number 7 gives the file name 007_00.png.
    int number = -1;
    if (type == BattleOperator) number = DollOperator.standPicture;
    else if (type == BattleNetwork || type == BattleReplay) number = BattlePartyRecords.peerPicked.standPicture;
    if (number < 0) return;
    char path[256];
    std::snprintf(path, sizeof path, "%s\\stand\\%03d_00.png", kTalkImageFolder, number);
    QueueOnce(path, &BattleImages.stand);
}

// Neither 0 (never made) nor -1 (creation failed) is a target to delete. The handle must go back
// to 0, because the set-up phase makes a target only when it finds 0 there.
void ReleaseRenderTarget(int& handle) {
    if (handle != 0 && handle != -1) DeleteImage(handle);
    handle = 0;
}

}  // namespace

std::span<const ScreenImage> BattleImageTable() { return Table(); }

// StartBattle calls this only after it has set the battle type, the background kind and
// startSpecies, all of which are read here. The answer is the number of loads still pending, so a
// caller can repeat the call until it reaches 0.
int LoadBattleResources() {
    for (uint16_t species : BattleSceneState.startSpecies) QueueDollImages(species);
    if (BattleImages.font16 == 0) BattleImages.font16 = CreateBattleFont(16, 2);
    if (BattleImages.font11 == 0) BattleImages.font11 = CreateBattleFont(11, 1);
    // The weather and terrain icons, the location's backgrounds, then the rest.
    const std::span<const ScreenImage> rows = Table();
    QueueRows(rows.first(kWeatherTerrainRows));
    QueueBackgrounds();
    QueueRows(rows.subspan(kWeatherTerrainRows));
    CallSkillRuleLoadSlots();
    // Has to be read right before the skill animations make their requests: everything queued
    // earlier keeps its place, and only what follows is checked for repeats.
    const int32_t skillAnimsFrom = ImageLoadQueue.count;
    SkillAnimLink.LoadSkillAnimImages();
    DropRepeatedRequests(skillAnimsFrom);
    QueueStandPicture();
    return CountPendingLoads();
}

// EndBattleScene calls this once the music has faded out and the phase has moved on to the return,
// so nothing is drawn from these handles afterwards.
void ReleaseBattleResources() {
    for (int* font : {&BattleImages.font16, &BattleImages.font11}) {
        // Only a positive handle is a font that was really created. Resetting it to 0 makes the
        // next battle's load create the font again.
        if (*font > 0) DeleteFontToHandle(*font);
        *font = 0;
    }
    // The work targets are not rows of the table, since the set-up phase makes them rather than
    // the load queue, so they need this loop of their own.
    for (int i = 0; i < 2; ++i) {
        ReleaseRenderTarget(BattleImages.bannerTarget[i]);
        ReleaseRenderTarget(BattleImages.dollTarget[i]);
    }
    FreeScreenImages(Table());
    for (int& h : BattleImages.background) ReleaseImage(&h);
    ReleaseImage(&BattleImages.stand);
    CallSkillRuleReleaseSlots();
    SkillAnimLink.FreeSkillAnimImages();
    MarkAllDollImagesForRelease();
}
