// The battle's resource loading against a model of its table written out
// from the table's rows alone: the whole load queue the loader leaves (every
// request's kind, path, handle variable and cell layout, in order) must be the
// queue the model leaves, for a wild battle at a location with pictures and
// one without, an operator battle and a network battle, loaded twice in a
// row; the release then leaves every handle 0 and the fonts gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "battle_scene/doll_pictures.h"
#include "battle_scene/skill_anim_link.h"
#include "data/doll_operator.h"
#include "data/tables.h"
#include "framework/load_queue.h"
#include "support/battle_scene_fixture.h"

namespace {

// A hand-written loader and the battle's own each fill the global load queue, and the two results
// are compared as lists of these copied requests. Both runs share ImageLoadQueue and BattleImages,
// so each begins with a release and an emptied queue, and its result is copied out before the next
// run overwrites it. A target is compared by address, not by the handle stored there, so a picture
// queued for the wrong field shows up before anything is loaded. A second test swaps two files in
// the model to prove that the comparison can fail.
struct Request {
    int kind;
    std::string path;
    const int* target;
    std::vector<int> cells;
    bool operator==(const Request&) const = default;
};

// Copies the waiting requests and leaves the queue as it was, so callers that want an empty one
// call ClearQueue themselves. The five layout numbers are read for divided images only; other
// kinds get an empty list, so whatever their slots hold cannot cause a difference.
std::vector<Request> TakeQueue() {
    std::vector<Request> out;
    for (int i = 0; i < ImageLoadQueue.count; ++i)
        out.push_back({ImageLoadQueue.kind[i], ImageLoadQueue.path[i], ImageLoadQueue.target[i],
                       ImageLoadQueue.kind[i] == LoadKindDividedImage
                           ? std::vector<int>(ImageLoadQueue.cells[i], ImageLoadQueue.cells[i] + 5)
                           : std::vector<int>{}});
    return out;
}

// Only the counters go back to 0. Old entries stay in their slots, which does no harm here because
// TakeQueue reads no further than count.
void ClearQueue() {
    ImageLoadQueue.count = 0;
    ImageLoadQueue.overflow = 0;
}

// --- The model ----------------------------------------------------------------------------

struct ModelLoader {
    // Only the two file names change places, not the handles, so the queue keeps its length and
    // order and just the paths of two requests differ.
    bool plantSwapHpBars = false;  // a planted mistake: the red and blue bar layers swapped

    static std::string B(const std::string& file) { return std::string("dat\\rv_dat1\\battle\\") + file; }
    static void Image(const std::string& file, int* h) { QueueImageLoad(B(file).c_str(), h); }
    // The numbers after the handle array are the cell count, the columns and rows of the sheet,
    // and one cell's width and height, in the order TakeQueue copies them.
    static void Divided(const std::string& file, int* h, int cells, int columns, int rows, int w, int hgt) {
        QueueDividedImageLoad(B(file).c_str(), h, cells, columns, rows, w, hgt);
    }

    void Load() const {
        BattleImagesRecord& b = BattleImages;
        // The order of the blocks from here on is part of what is tested, since the queues are
        // compared position by position.
        for (uint16_t species : BattleSceneState.startSpecies) QueueDollImages(species);
        // The four kinds of icon alternate within each number instead of coming as four runs of
        // six: kisyo0, chiso0, kisyo0W, chiso0W, then kisyo1, for 24 requests in all.
        for (int d = 0; d < 6; ++d) {
            const std::string n = std::to_string(d);
            Image("mainGr\\kisyo" + n + ".png", &b.weather[d]);
            Image("mainGr\\chiso" + n + ".png", &b.terrain[d]);
            Image("mainGr\\kisyo" + n + "W.png", &b.weatherW[d]);
            Image("mainGr\\chiso" + n + "W.png", &b.terrainW[d]);
        }
        const int k = GetBattleState().backgroundKind;
        // The prefix may be null, and building a std::string from a null pointer is undefined,
        // hence the fallback to an empty string below.
        const char* prefix = TableStringAt(GetMapNameTable().locationColumn2, uint16_t(k));
        // Each location has 16 flags in a row, one for each picture, so picture 3 of location 2 is
        // flag 2 * 16 + 3 = 35. An unset flag skips that picture without shifting the others: the
        // file number and the handle index are both d.
        for (int d = 0; d < 16; ++d)
            if (GetLocationBgFlags()[k * 16 + d])
                Image("locationBG\\" + std::string(prefix ? prefix : "") + std::to_string(d) + ".png", &b.background[d]);
        Divided("mainGr\\command.png", b.command, 4, 1, 4, 91, 32);
        Image("mainGr\\commandBase.png", &b.commandBase);
        Divided("mainGr\\commandCsr.png", b.commandCursor, 4, 2, 2, 20, 20);
        Image("mainGr\\statusBase1.png", &b.statusBase[0]);
        Image("mainGr\\statusBase2.png", &b.statusBase[1]);
        Image("mainGr\\hpBarG.png", &b.hpBar[0]);
        Image(plantSwapHpBars ? "mainGr\\hpBarB.png" : "mainGr\\hpBarR.png", &b.hpBar[1]);
        Image(plantSwapHpBars ? "mainGr\\hpBarR.png" : "mainGr\\hpBarB.png", &b.hpBar[2]);
        Image("mainGr\\hpBarY.png", &b.hpBar[3]);
        Image("mainGr\\expBar.png", &b.expBar);
        Image("mainGr\\messageBase.png", &b.messageBase);
        // The cell count may be smaller than the grid: 4 columns by 5 rows give 20 places, of
        // which 18 are cut out.
        Divided("mainGr\\kakera.png", b.shards, 18, 4, 5, 32, 32);
        Image("mainGr\\engagedBack.png", &b.engagedBack);
        Image("mainGr\\engagedEf.png", &b.engagedEf[0]);
        Image("mainGr\\engagedEf2.png", &b.engagedEf[1]);
        Image("mainGr\\engagedEf3.png", &b.engagedEf[2]);
        Image("mainGr\\shadow.png", &b.shadow);
        Image("mainGr\\skillBack.png", &b.skillBack);
        Divided("mainGr\\skillBase.png", b.skillBase, 18, 2, 9, 210, 52);
        Divided("mainGr\\barrierA.png", b.hitFlash, 7, 7, 1, 64, 64);
        Divided("mainGr\\barrierB.png", b.fainting, 6, 6, 1, 64, 64);
        Image("mainGr\\barrierOp.png", &b.barrierBox);
        const char* result[8] = {"resultBack", "resultBase", "resultTitle", "resultItem",
                                 "resultLvUp", "resultNewDoll", "resultNewSkill", "resultStyleChange"};
        for (int i = 0; i < 8; ++i) Image(std::string("mainGr\\") + result[i] + ".png", &b.result[i]);
        Image("mainGr\\handleDollBase.png", &b.markerBase);
        Divided("mainGr\\handleDollOwn.png", b.markerOwn, 3, 3, 1, 18, 20);
        Divided("mainGr\\handleDollOpp.png", b.markerOpp, 3, 3, 1, 18, 20);
        Image("mainGr\\sealMgc.png", &b.sealCircle);
        Divided("mainGr\\statusRank.png", b.statusRank, 2, 1, 2, 128, 16);
        Image("mainGr\\diseaseBase.png", &b.diseaseBase);
        Divided("mainGr\\disease.png", b.disease, 84, 6, 14, 27, 27);
        for (int i = 0; i < 4; ++i) Divided("mainGr\\seal" + std::to_string(i) + ".png", b.seal[i], 15, 5, 3, 64, 64);
        Image("mainGr\\accCons.png", &b.itemRing);
        Divided("mainGr\\recovery1.png", b.recoverySmall, 9, 3, 3, 64, 48);
        Divided("mainGr\\recovery2.png", b.recoveryLarge, 18, 6, 3, 96, 80);
        Image("mainGr\\abilityBase.png", &b.abilityBase);
        // Covers the entry sheets whose cells are 100 by 100. The single picture hikari and the
        // sheets yume and yugami, with cell sizes of their own, are queued directly at their
        // places in the order.
        auto entry = [](const char* name, int* h, int cells, int columns, int rows) {
            Divided(std::string("entry\\") + name + ".png", h, cells, columns, rows, 100, 100);
        };
        entry("mu", b.entryMu, 3, 3, 1);
        entry("daichi", b.entryDaichi, 4, 4, 1);
        entry("doku", b.entryDoku, 8, 4, 2);
        Image("entry\\hikari.png", &b.entryHikari);
        entry("honoo", b.entryHonoo, 5, 5, 1);
        entry("kaminari", b.entryKaminari, 4, 4, 1);
        entry("kaze", b.entryKaze, 3, 3, 1);
        entry("koutetsu", b.entryKoutetsu, 4, 4, 1);
        entry("maboroshi", b.entryMaboroshi, 5, 5, 1);
        entry("mei", b.entryMei, 3, 3, 1);
        entry("mizu", b.entryMizu, 5, 5, 1);
        entry("oto", b.entryOto, 5, 5, 1);
        entry("shizen", b.entryShizen, 4, 4, 1);
        entry("tou", b.entryTou, 2, 2, 1);
        entry("yami", b.entryYami, 5, 5, 1);
        Divided("entry\\yume.png", b.entryYume, 6, 6, 1, 75, 61);
        Divided("entry\\yugami.png", b.entryYugami, 7, 7, 1, 55, 55);
        Image("mainGr\\netResultBack.png", &b.netResultBack);
        Divided("mainGr\\netResultWL.png", b.netResultWL, 3, 1, 3, 106, 36);
        Divided("mainGr\\escCommand.png", b.escCommand, 2, 1, 2, 91, 32);
        // The skill animations' sheets, each picture once however many
        // animations ask for it.
        const std::vector<Request> before = TakeQueue();
        // Appends the sheets to the live queue, so everything past before.size() came from this
        // call. The program's own function supplies them; what is modelled is their place in the
        // queue and the dropping of repeats.
        SkillAnimLink.LoadSkillAnimImages();
        // kept is built from all, so all has to be declared first. It starts with the requests
        // made before the sheets, which are taken over unfiltered.
        std::vector<Request> all = TakeQueue(), kept(all.begin(), all.begin() + long(before.size()));
        // Repeats are recognised by their target, not their path, and the first request wins:
        // targets X, Y, X leave X, Y.
        for (size_t i = before.size(); i < all.size(); ++i)
            if (std::none_of(kept.begin(), kept.end(), [&](const Request& r) { return r.target == all[i].target; }))
                kept.push_back(all[i]);
        ClearQueue();
        // The filtered list is queued afresh, because the stand picture must still follow it in
        // the same queue. The casts are needed since Request keeps its target as a pointer to
        // const while the queue functions take a writable one.
        for (const Request& r : kept)
            r.kind == LoadKindDividedImage ? QueueDividedImageLoad(r.path.c_str(), const_cast<int*>(r.target), r.cells[0],
                                                                   r.cells[1], r.cells[2], r.cells[3], r.cells[4])
                                           : QueueImageLoad(r.path.c_str(), const_cast<int*>(r.target));
        const uint8_t type = GetBattleState().battleType;
        // -1 stands for no picture, because 0 is a valid number and gives 000_00.png. A wild
        // battle matches neither condition below and queues nothing more.
        int stand = -1;
        if (type == BattleOperator) stand = DollOperator.standPicture;
        if (type == BattleNetwork || type == BattleReplay) stand = BattlePartyRecords.peerPicked.standPicture;
        if (stand >= 0) {
            char path[128];
            // The number is padded to three digits, so 7 becomes 007_00.png. The folder lies
            // outside battle, which is why Image and its prefix are not used.
            std::snprintf(path, sizeof path, "dat\\rv_dat1\\talkImage\\stand\\%03d_00.png", stand);
            QueueImageLoad(path, &BattleImages.stand);
        }
    }
};

class ResourcesModel : public BattleSceneTest {
protected:
    // The queue the loader leaves, from nothing loaded. Called a second time
    // while everything is still waiting, it adds nothing.
    static std::vector<Request> CodeQueue() {
        ReleaseBattleResources();
        ClearQueue();
        LoadBattleResources();
        // Copied before the second load, which would otherwise change the list it is to be
        // compared with.
        const std::vector<Request> once = TakeQueue();
        LoadBattleResources();
        EXPECT_EQ(FirstDifference(once, TakeQueue()), "") << "loaded twice";
        return once;
    }
    static std::vector<Request> ModelQueue(const ModelLoader& model = ModelLoader{}) {
        ReleaseBattleResources();
        ClearQueue();
        model.Load();
        return TakeQueue();
    }
    // Returns an empty string when the queues are equal, otherwise a description of the first
    // mismatch. Only the paths are printed, so a difference in kind, handle or cell layout shows
    // the same path on both sides.
    static std::string FirstDifference(const std::vector<Request>& model, const std::vector<Request>& code) {
        for (size_t i = 0; i < model.size() && i < code.size(); ++i)
            if (!(model[i] == code[i])) return "request " + std::to_string(i) + ": " + model[i].path + " / " + code[i].path;
        // Reached only when the shorter list matches the start of the longer one, so this reports
        // requests missing or added at the end.
        if (model.size() != code.size())
            return std::to_string(model.size()) + " requests expected, " + std::to_string(code.size()) + " queued";
        return "";
    }
};

TEST_F(ResourcesModel, TheQueueIsTheModelsInEveryKindOfBattle) {
    struct Case {
        BattleType type;
        uint8_t background;
    };
    // Find one location with pictures and one without.
    int with = -1, without = -1;
    // Keeps the first location of each sort among the 61 rows of 16 flags.
    for (int k = 0; k < 61; ++k) {
        int flags = 0;
        for (int d = 0; d < 16; ++d) flags += GetLocationBgFlags()[k * 16 + d];
        if (flags && with < 0) with = k;
        if (!flags && without < 0) without = k;
    }
    // Stops the test if either search failed: -1 cast to uint8_t would become location 255, whose
    // flags would be read from index 4080, far past the 976 scanned above.
    ASSERT_GE(with, 0);
    ASSERT_GE(without, 0);
    // The operator's number differs from the peer's 12 below, so a stand picture taken from the
    // wrong record changes the path, 007 against 012.
    DollOperator.standPicture = 7;
    const auto peerStand = BattlePartyRecords.peerPicked.standPicture;
    BattlePartyRecords.peerPicked.standPicture = 12;
    for (const Case& c : {Case{BattleWild, uint8_t(with)}, Case{BattleWild, uint8_t(without)},
                          Case{BattleOperator, uint8_t(with)}, Case{BattleNetwork, uint8_t(without)},
                          Case{BattleReplay, uint8_t(with)}}) {
        GetBattleState().battleType = c.type;
        GetBattleState().backgroundKind = c.background;
        for (int visit = 0; visit < 1; ++visit) {
            // The model runs first on purpose: CodeQueue ends with the battle's resources loaded,
            // and the font checks below need that state, which the release at the start of
            // ModelQueue would undo.
            const std::vector<Request> model = ModelQueue(), code = CodeQueue();
            EXPECT_EQ(FirstDifference(model, code), "") << "type " << int(c.type) << ", background " << int(c.background);
            EXPECT_GT(BattleImages.font16, 0);
            EXPECT_GT(BattleImages.font11, 0);
        }
    }
    BattlePartyRecords.peerPicked.standPicture = peerStand;
    // Released with some pictures loaded and some failed: every handle 0.
    int n = 0;
    // Every third handle becomes -1, so weather[2] and weather[5], and the others 0. The release
    // has to bring the -1 of a failed load back to 0 as well.
    for (int& h : BattleImages.weather) h = ++n % 3 == 0 ? -1 : 0;
    ReleaseBattleResources();
    ClearQueue();
    // Reads the whole record as a flat array of int, which holds only while every member is an int
    // or an array of them. A failure names the position in that array, not the field.
    const int* all = reinterpret_cast<const int*>(&BattleImages);
    for (size_t i = 0; i < sizeof BattleImages / sizeof(int); ++i) EXPECT_EQ(all[i], 0) << "handle " << i;
}

TEST_F(ResourcesModel, APlantedMistakeInTheModelIsCaught) {
    ModelLoader planted;
    planted.plantSwapHpBars = true;
    // The order in which the two arguments are evaluated is unspecified, but either works: each
    // call starts from a release and an empty queue and returns its own copy.
    EXPECT_NE(FirstDifference(ModelQueue(planted), CodeQueue()), "");
}

}  // namespace
