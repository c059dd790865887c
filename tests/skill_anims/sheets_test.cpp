// The shared effect sheets and the animations' own images: what the load
// callbacks queue, loading once a battle, and freeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "battle_scene/skill_anim_link.h"
#include "framework/load_queue.h"
#include "platform/image.h"
#include "skill_anims/kit/effect_sheets.h"
#include "support/demo_game.h"
#include "skill_anims/anim_images.h"

namespace {

// The animations' own images: the manifest's lines after the shared sheets.
// Load callbacks that serve a second id and so queue their image again while
// it is missing (skill 104 takes skill 102's, 512 takes 507's, 711 takes
// 701's, 776 takes 773's): the loading skips the repeat.
constexpr size_t kRepeatedLoads = 4;

// The requests without their repeats, in order.
std::vector<std::string> WithoutRepeats(const std::vector<std::string>& requests) {
    std::vector<std::string> out;
    for (const std::string& r : requests)
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    return out;
}

// "<path> <kind> <cells> <columns> <rows> <cell width> <cell height>"
std::vector<std::string> ManifestRequests() {
    std::ifstream in(DemoGameFolder() + "/skill_anim_images.txt");
    std::vector<std::string> out;
    std::string file, kind;
    int cells, columns, rows, w, h;
    while (in >> file >> kind >> cells >> columns >> rows >> w >> h) {
        std::ostringstream line;
        line << "dat\\rv_dat1\\battle\\skillGrEffect\\" << file;
        if (kind == "divided") line << " divided " << cells << " " << columns << " " << rows << " " << w << " " << h;
        else line << " whole";
        out.push_back(line.str());
    }
    return out;
}

std::vector<std::string> QueuedRequests() {
    std::vector<std::string> out;
    const ImageLoadQueueState& q = ImageLoadQueue;
    for (int i = 0; i < q.count; ++i) {
        std::ostringstream line;
        line << q.path[i];
        if (q.kind[i] == LoadKindDividedImage)
            line << " divided " << q.cells[i][0] << " " << q.cells[i][1] << " " << q.cells[i][2] << " "
                 << q.cells[i][3] << " " << q.cells[i][4];
        else line << (q.kind[i] == LoadKindImage ? " whole" : " other");
        out.push_back(line.str());
    }
    return out;
}

// Every handle the shared sheets hold, note table included.
std::vector<int> AllSheetHandles() {
    const SkillEffectSheetsRecord& s = SkillEffectSheets;
    const int* first = reinterpret_cast<const int*>(&s);
    return std::vector<int>(first, first + sizeof s / sizeof(int));
}

}  // namespace

TEST_F(SkillAnimTest, TheLoadCallbacksRequestExactlyTheManifest) {
    SkillAnimLink.FreeSkillAnimImages();
    ClearLoadQueue();
    SkillAnimLink.LoadSkillAnimImages();
    const std::vector<std::string> manifest = ManifestRequests();
    ASSERT_GE(manifest.size(), 86u);  // the shared sheets, then each animation's own
    const std::vector<std::string> queued = QueuedRequests();
    EXPECT_EQ(queued.size(), manifest.size() + kRepeatedLoads);
    EXPECT_EQ(WithoutRepeats(queued), manifest);
}

TEST_F(SkillAnimTest, EachImageIsLoadedOnceABattleAndEveryHandleIsZeroAfterTheFree) {
    // Loaded by the fixture: every first handle is a live image.
    for (const SkillEffectSheetInfo& sheet : kSkillEffectSheets) {
        EXPECT_TRUE(IsImageValid(sheet.handles[0])) << sheet.file;
        for (int cell = 1; cell < sheet.cells; ++cell) EXPECT_TRUE(IsImageValid(sheet.handles[cell])) << sheet.file;
    }
    EXPECT_EQ(SkillEffectSheets.note[2][0], 0);
    EXPECT_EQ(SkillEffectSheets.note[2][16], 0);
    const int loaded = ImageCount();

    SkillAnimLink.FreeSkillAnimImages();
    for (int handle : AllSheetHandles()) EXPECT_EQ(handle, 0);
    const int freed = ImageCount();
    EXPECT_LT(freed, loaded);

    // The loading phase calls the load in several frames before the images
    // arrive: each is queued again while it is missing, and loaded once.
    ClearLoadQueue();
    SkillAnimLink.LoadSkillAnimImages();
    SkillAnimLink.LoadSkillAnimImages();
    SkillAnimLink.LoadSkillAnimImages();
    EXPECT_EQ(ImageLoadQueue.count, 3 * int(ManifestRequests().size() + kRepeatedLoads));
    ASSERT_TRUE(LoadAllAnimImages());
    EXPECT_EQ(ImageCount(), loaded);
    // Loaded, nothing more is queued.
    ClearLoadQueue();
    SkillAnimLink.LoadSkillAnimImages();
    EXPECT_EQ(ImageLoadQueue.count, 0);
}
