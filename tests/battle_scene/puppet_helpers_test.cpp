// Making dolls for battles and gifts, the experience a defeated doll is
// worth, removing a party doll, the skill-card test and the doll picture
// cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle_scene/doll_pictures.h"
#include "support/battle_scene_fixture.h"
#include "data/new_game.h"
#include "data/progress.h"
#include "data/puppet_make.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "framework/load_queue.h"
#include "framework/scenes.h"
#include "platform/image.h"
#include "support/table_edits.h"

namespace {

// The base fixture's party already holds two dolls, in slots 0 and 1, and the removal test counts
// on that.
class PuppetHelpers : public BattleSceneTest {};

TEST_F(PuppetHelpers, TheDefaultDollIsALevel5Species2WithFixedValues) {
    PuppetRecord r{};
    MakeDefaultPuppet(r);
    EXPECT_EQ(r.species, 2);
    EXPECT_EQ(r.style, 0);
    EXPECT_EQ(GetPuppetLevel(r), 5);
    // The mask leaves out the top byte, which is no individual value. The six hex digits below it
    // are one value each, and D is 13.
    EXPECT_EQ(r.potentials & 0xFFFFFF, 0xDDDDDDu);
    EXPECT_EQ(r.mark, 5);
    EXPECT_EQ(r.metPlace, 512);
    EXPECT_EQ(r.ownerId, 1u);
    EXPECT_EQ(r.ownerSecondId, Progress.playerSecondId);
    EXPECT_STREQ(r.ownerName, kDefaultPuppetOwner);
}

// Two paths are checked: with no stored partner of the favourite species a new doll is made with
// each individual value at 15, otherwise the stored partner is decoded and reset.
TEST_F(PuppetHelpers, TheGiftIsTheFavouritePartnerRebasedOrANewOne) {
    Progress.favouriteSpecies = 4;
    MakePartnerGiftPuppet();
    EXPECT_EQ(PartnerGiftRecord.species, 4);
    EXPECT_EQ(PartnerGiftRecord.potentials & 0xFFFFFF, 0xFFFFFFu);
    // A stored partner of the favourite species comes back at level 5.
    PuppetRecord partner{};
    MakePuppet(1, &partner, 4, 40);
    // The odd owner id proves that the gift came from the stored record, since it must survive,
    // while the level 40 and the pp of 300 must not.
    partner.ownerId = 4242;
    partner.pp = 300;
    // Progress keeps the partner in its encoded form, so the edits to the record have to come
    // before this call.
    EncodePuppetRecord(&Progress.partnerPuppet, &partner);
    MakePartnerGiftPuppet();
    EXPECT_EQ(PartnerGiftRecord.ownerId, 4242u);
    EXPECT_EQ(PartnerGiftRecord.style, 0);
    EXPECT_EQ(GetPuppetLevel(PartnerGiftRecord), 5);
    EXPECT_EQ(PartnerGiftRecord.pp, 0);
    EXPECT_EQ(PartnerGiftRecord.metPlace, 514);
    EXPECT_STREQ(PartnerGiftRecord.ownerName, "Aki");
}

// The arguments are the defeated doll's species, the boost, the defeated doll's level and the
// receiver's level.
TEST_F(PuppetHelpers, ExperienceGrowsWithTheLevelGapAndTheBoost) {
    const ExpTable& t = BuildExpTables();
    const uint8_t curve = GetDollSpecies(1).growthCurve;
    const double gap = double(t.threshold[curve][16] - t.threshold[curve][15]);
    // With a gap of 700, say, this is 15 + 700 / 3.5 = 215. Ten levels above the receiver would
    // then give 265 * 1.0667, cut to 282, and boost 2 would give 322. Dividing by 6.0 keeps the
    // half that integer division would lose.
    const double base = 15 + gap / (15 / 6.0 + 1);
    EXPECT_EQ(CalcExperienceGain(1, 0, 15, 15), uint32_t(base));
    EXPECT_EQ(CalcExperienceGain(1, 0, 15, 30), uint32_t(base));  // a lower defeated doll: no gap bonus
    // Ten levels above the receiver: 50 more before the factor, and the factor grows by 10/150.
    EXPECT_EQ(CalcExperienceGain(1, 0, 15, 5), uint32_t((base + 50) * (1.0 + 10 / 150.0)));
    EXPECT_EQ(CalcExperienceGain(1, 2, 15, 15), uint32_t(base * 1.5));
    EXPECT_EQ(CalcExperienceGain(0, 0, 15, 15), 0u);
    EXPECT_EQ(CalcExperienceGain(600, 0, 15, 15), 15u);  // no table entries beyond the species count
}

TEST_F(PuppetHelpers, RemovingAPartyDollClosesThePartyButNeverEmptiesIt) {
    GivePartyDoll(2, 3, 5);
    // A slot outside the party is refused with 0 and nothing moves.
    EXPECT_EQ(RemovePartyPuppet(255), 0);
    // Species 2 and 3 each move down one slot, so the party has no hole at the front.
    EXPECT_EQ(RemovePartyPuppet(0), 1);
    EXPECT_EQ(CountPartyPuppets(), 2);
    PuppetRecord record{};
    EXPECT_EQ(DecodePuppetRecord(&GetPartySlot(0)->stored, &record)->species, 2);
    EXPECT_EQ(DecodePuppetRecord(&GetPartySlot(1)->stored, &record)->species, 3);
    EXPECT_EQ(RemovePartyPuppet(1), 1);
    EXPECT_EQ(RemovePartyPuppet(0), 0);  // the last doll stays
    EXPECT_EQ(CountPartyPuppets(), 1);
}

TEST_F(PuppetHelpers, ASkillCardFoundInTheSkillListsIsMarkedForTheRestOfTheRun) {
    // CanLearnSkillCard writes to the shared species table when it finds a skill, so both records
    // are copied before the first call.
    const DollRecord before2 = GetDollSpecies(2), before4 = GetDollSpecies(4);
    // Card 1 teaches skill 3: a start skill of species 2, none of species 1.
    EXPECT_EQ(CanLearnSkillCard(1, 1, 0), 0);
    EXPECT_EQ(CanLearnSkillCard(1, 2, 0), 1);
    // Card 1 is bit 1 of byte 0, hence 0x02.
    EXPECT_EQ(GetDollSpecies(2).styles[0].skillCardBits[0], 0x02);
    // Card 0 teaches skill 1, a start skill of style 0 of species 4 only: found
    // through style 0, it counts for style 1 from then on.
    EXPECT_EQ(GetDollSpecies(4).styles[1].skillCardBits[0] & 1, 0);
    // The question is about style 1, but the mark is written to style 0, where the skill was
    // found.
    EXPECT_EQ(CanLearnSkillCard(0, 4, 1), 1);
    EXPECT_EQ(GetDollSpecies(4).styles[0].skillCardBits[0] & 1, 1);
    // The checks above are EXPECTs, which carry on after a failure, so the table is put back even
    // then.
    EditDollSpeciesForTest(2) = before2;
    EditDollSpeciesForTest(4) = before4;
}

class DollPictures : public BattleSceneTest {
protected:
    // Marking comes first because the release frees only marked sheets. The flags are cleared too,
    // as the cache outlives the test and some flags are planted by hand.
    void TearDown() override {
        MarkAllDollImagesForRelease();
        ReleaseMarkedDollImages();
        std::memset(DollPictureCache.loadFlags, 0, sizeof DollPictureCache.loadFlags);
        BattleSceneTest::TearDown();
    }
    // Copies the queued paths in order as strings, so that a comparison looks at the text and not
    // at addresses.
    static std::vector<std::string> QueuedPaths() {
        return std::vector<std::string>(ImageLoadQueue.path, ImageLoadQueue.path + ImageLoadQueue.count);
    }
};

TEST_F(DollPictures, SheetsAreQueuedByTheirFlagsWithTheExtraSheets) {
    LoadDollImageFlags();
    // The demo's species 1 has sheets for styles 0-2, none for style 3.
    EXPECT_EQ(DollPictureCache.loadFlags[1][0], 1);
    EXPECT_EQ(DollPictureCache.loadFlags[1][2], 1);
    EXPECT_EQ(DollPictureCache.loadFlags[1][3], 0);
    QueueDollImages(1);
    // Neither 0 nor 512 adds a path: the list below holds only the three sheets of species 1.
    QueueDollImages(0);
    QueueDollImages(512);
    EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{"dat\\rv_dat6\\dollImage\\img\\001_000.png",
                                                       "dat\\rv_dat6\\dollImage\\img\\001_001.png",
                                                       "dat\\rv_dat6\\dollImage\\img\\001_002.png"}));
    // The mark is set on queueing, before a frame has run to load the sheet.
    EXPECT_EQ(DollPictureCache.inUse[1][0], 1);
    EXPECT_EQ(DollPictureCache.inUse[1][3], 0);
    ClearLoadQueue();
    // These flags are planted to show that asking for 511 also queues flagged sheets of other
    // species, here style 0 of 131 and style 3 of 302.
    DollPictureCache.loadFlags[131][0] = 1;
    DollPictureCache.loadFlags[302][3] = 1;
    QueueDollImages(511);  // 511 itself has no sheet
    EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{"dat\\rv_dat6\\dollImage\\img\\131_000.png",
                                                       "dat\\rv_dat6\\dollImage\\img\\302_003.png"}));
    ClearLoadQueue();
}

TEST_F(DollPictures, AMarkedSheetIsFreedAfterTheSceneUpdateAndLoadsAgain) {
    LoadDollImageFlags();
    QueueDollImages(2);
    FramesUntil([] { return CountPendingLoads() == 0; }, 60);
    // The old handle is kept because the cache entry is zeroed on release, and the image itself
    // must be shown to be gone.
    const int first = DollPictureCache.handles[2][0][0];
    ASSERT_GT(first, 0);
    EXPECT_GT(DollPictureCache.handles[2][0][15], 0);
    // Marking only sets releasePending; the sheet is freed during the next frame.
    MarkDollImagesForRelease(2);
    EXPECT_EQ(DollPictureCache.releasePending[2][0], 1);
    Frames(1);  // the dispatcher's common tail
    EXPECT_EQ(DollPictureCache.handles[2][0][0], 0);
    EXPECT_FALSE(IsImageValid(first));
    EXPECT_EQ(DollPictureCache.releasePending[2][0], 0);
    // The load flags survive a release, so the sheet can be queued again without reading them
    // anew.
    QueueDollImages(2);
    FramesUntil([] { return CountPendingLoads() == 0; }, 60);
    EXPECT_GT(DollPictureCache.handles[2][0][0], 0);
}

TEST_F(DollPictures, IconsComeFromTheCommonSheetForTheFirst256Species) {
    // 77 is a planted number, not a loaded image, so it is taken out again at the end.
    CommonImages.dollIcons[3] = 77;
    EXPECT_EQ(GetDollIconHandle(3), 77);
    // 256 is the first id past the common sheet's icons, which cover 0 to 255; the answer is then
    // 0.
    EXPECT_EQ(GetDollIconHandle(256), 0);
    EXPECT_EQ(GetDollIconHandle(600), 0);
    CommonImages.dollIcons[3] = 0;
}

}  // namespace
