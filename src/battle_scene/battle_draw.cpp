/*
 * Draws one complete battle frame, layer over layer, from the battle state, the scene state and
 * the aftermath's record. DrawBattleFrame first advances the picture and background animation,
 * then paints location, dolls, effects, panels, messages and finally the fade; each later layer
 * covers the earlier ones, so the order of calls matters. The helpers expect alpha blending at 255
 * and put it back after changing it. Drawing is not free of side effects: it steps the HP bars,
 * moves a lone second ailment forward and refreshes levels on the result panel.
 */
#include "battle_net/command_exchange.h"
#include "battle_scene/battle_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/battle_state.h"
#include "battle/battler.h"
#include "battle/command_packet.h"
#include "battle_scene/aftermath.h"
#include "battle_scene/background_anim.h"
#include "battle_net/battle_records.h"
#include "battle_scene/battle_resources.h"
#include "battle_scene/battle_scene.h"
#include "skill_rules/skill_rules.h"
#include "battle_scene/skill_anim_link.h"
#include "battle_scene/command_menu.h"
#include "battle_scene/doll_draw.h"
#include "battle_scene/doll_pictures.h"
#include "battle_scene/effect_anims.h"
#include "data/battle_command_ids.h"
#include "data/progress.h"
#include "data/scrambler.h"
#include "data/skill_doll.h"
#include "data/tables.h"
#include "framework/constants.h"
#include "framework/fonts.h"
#include "framework/frame_loop.h"
#include "framework/scenes.h"
#include "framework/startup.h"
#include "framework/text_draw.h"
#include "framework/typewriter.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

constexpr double kPi = PI;

const uint32_t kBlack = MakeColor(0, 0, 0);
const uint32_t kWhite = MakeColor(255, 255, 255);

// Top-left at (x, y), `scale` times the picture's size.
void DrawScaled(float x, float y, double scale, int image, int flip = 0, int transparent = 1) {
    DrawImageRotated3F(x, y, 0.0f, 0.0f, scale, scale, 0.0, image, transparent, flip);
}

void Text2(int x, int y, const char* text, uint32_t colour, int font) {
    DrawTextScaled(x, y, 2.0, 2.0, text, colour, font);
}

// A style index above 3 falls back to the first style, which keeps the lookup inside the four
// entries.
uint8_t StyleKind(uint16_t species, uint8_t style) { return GetDollSpecies(species).styles[style < 4 ? style : 0].kind; }

// The shown ailment bytes of a slot: a lone second ailment counts as the first.
void Ailments(PuppetSlot& slot, uint8_t& first, uint8_t& second) {
    // The move is written into the slot itself, not just into the two outputs. Afterwards a first
    // ailment of 0 means that there is no ailment at all, which MarkerCell relies on when it tests
    // only the first.
    if (slot.ailment1 == 0 && slot.ailment2 != 0) {
        slot.ailment1 = slot.ailment2;
        slot.ailment2 = 0;
    }
    first = slot.ailment1;
    second = slot.ailment2;
}

int MarkerCell(PuppetSlot& slot) {
    uint8_t a, b;
    Ailments(slot, a, b);
    // No HP left outranks an ailment, so a doll that is both down and ailing gets cell 2. Cell 1
    // is for an ailment alone and cell 0 for neither.
    if (slot.hp <= 0) return 2;
    return a != 0 ? 1 : 0;
}

// Decodes into a local record and leaves the stored one untouched. Callers take species 0 as an
// empty slot and draw no marker for it.
uint16_t SlotSpecies(const PuppetSlot& slot) {
    PuppetRecord r{};
    DecodePuppetRecord(&slot.stored, &r);
    return r.species;
}

void DrawPartyMarkers() {
    const BattleImagesRecord& im = BattleImages;
    DrawImageStretched(-108, 142, 170, 152, im.markerBase, 1);
    BattleSide& own = GetBattleSide(0);
    // Slot 0 sits nearest the middle of the screen on both sides: the player's markers run left
    // from x = 144 to 24, the opponent's right from 826 to 946.
    for (int i = 0; i < 6; ++i)
        if (SlotSpecies(own.slots[i].puppet) != 0)
            DrawImage(144 - 24 * i, 141, im.markerOwn[MarkerCell(own.slots[i].puppet)], 1);
    const uint8_t type = GetBattleState().battleType;
    if (type == BattleWild || type == BattleSpecialWild) return;
    DrawImageStretched(1078, 142, 800, 152, im.markerBase, 1);
    BattleSide& foe = GetBattleSide(1);
    for (int i = 0; i < 6; ++i)
        if (SlotSpecies(foe.slots[i].puppet) != 0)
            DrawImage(826 + 24 * i, 141, im.markerOpp[MarkerCell(foe.slots[i].puppet)], 1);
}

void DrawMessageWindow() {
    DrawImageStretched(0, 544, 960, 720, BattleImages.messageBase, 0);
    DrawMessageLines(GetLargeFont(-1), 30, 568, BattleSceneState.messageColour, 6, 2.0);
}

void DrawFade() {
    const BattleState& state = GetBattleState();
    if (state.fadeLevel <= 0) return;
    int r, g, b;
    SplitColor(uint32_t(state.fadeColour), &r, &g, &b);
    // TintScreen is a shared scratch picture that the intro overlay and the result panel also
    // fill, with black. It has to be filled again here, right before use, or the fade would take
    // whatever colour was left in it.
    FillImage(TintScreen, r, g, b, 255);
    SetBlendMode(kBlendAlpha, state.fadeLevel);
    DrawImage(0, 0, TintScreen, 1);
    SetBlendMode(kBlendAlpha, 255);
}

void Corners(int x1, int y1, int x2, int y2, double scale) {
    const int* c = BattleImages.commandCursor;
    DrawScaled(float(x1), float(y1), scale, c[0]);
    DrawScaled(float(x2), float(y1), scale, c[1]);
    DrawScaled(float(x1), float(y2), scale, c[2]);
    DrawScaled(float(x2), float(y2), scale, c[3]);
}

// The picked records' marks, names and markers on the network result (side
// 0 the player's own record).
void DrawNetworkSide(const BattlePartyRecord& record, int side, int markX, int nameX, int markerX) {
    const int font = GetMediumFont(0);
    if (record.recordingPreference == 1) DrawTextScaled(markX, 184, 2.0, 2.0, "!", MakeColor(0, 0, 255), font);
    else if (record.recordingPreference == 2) DrawTextScaled(markX, 184, 2.0, 2.0, "@", MakeColor(255, 0, 0), font);
    // Both names, whatever their show-name switch: a hidden name stays hidden
    // through the pick and the battle only.
    char name[33] = "";
    // The copy brings no terminator along; the zero-filled buffer supplies it. The buffer must
    // stay at least as large as record.name for that to hold.
    std::memcpy(name, record.name, strnlen(record.name, sizeof record.name - 1));
    DrawTextCenteredScaled(nameX, 184, kBlack, 2.0, 2.0, name, font);
    BattleSide& s = GetBattleSide(side);
    const int* cells = side == 0 ? BattleImages.markerOwn : BattleImages.markerOpp;
    for (int i = 0; i < 6; ++i)
        if (SlotSpecies(s.slots[i].puppet) != 0)
            DrawImageRotated(markerX + 56 * i, 256, 2.0, 0.0, cells[MarkerCell(s.slots[i].puppet)], 1);
}

}  // namespace

int ExpWidth(const PuppetSlot& slot, int full) {
    PuppetRecord r{};
    DecodePuppetRecord(&slot.stored, &r);
    // The bar is measured from the slot's level, not from a level worked out of the experience, so
    // the level must be current before the call; DrawResultPanel refreshes it for that reason. A
    // full bar is returned at level 100 and for an unknown growth curve, which also keeps level +
    // 1 within 100.
    const int level = std::clamp<int>(slot.level, 1, 100);
    const uint8_t curve = GetDollSpecies(r.species).growthCurve;
    if (curve >= kGrowthCurveCount || level >= 100) return full;
    const ExpTable& table = BuildExpTables();
    const uint32_t low = table.threshold[curve][level], high = table.threshold[curve][level + 1];
    if (high <= low || r.exp >= high) return full;
    if (r.exp <= low) return 0;
    // The product is taken in 64 bits so that large experience values cannot overflow. With
    // thresholds 1000 and 1500, 1200 experience and a full width of 216, this is 200 * 216 / 500 =
    // 86 pixels, rounded down.
    return int(uint64_t(r.exp - low) * uint32_t(full) / (high - low));
}

int StepHpTrails(Battler& b) {
    const int maxHp = GetBattlerMaxHP(b);
    const int hp = BattlerSlot(b).hp;
    // T is the true width out of 190 pixels, and the two trails close in on it from either side. A
    // never lies below T: it jumps up on healing and shrinks slowly on damage. B does the reverse.
    // Falling from 200 to 100 HP of 200 gives T = 95, so B drops to 95 at once while A goes from
    // 190 to about 182.7 in the first step. Each call is one step, so a second call per frame
    // would double the speed.
    const int T = maxHp > 0 ? int(int64_t(std::max(hp, 0)) * 190 / maxHp) : 0;
    float A = b.hpBar[0], B = b.hpBar[1];
    const float t = float(T);
    // Within one pixel the trail snaps to the target; moving a thirteenth of the gap each time
    // would otherwise only creep closer to it.
    if (A <= t || std::fabs(t - A) <= 1.0f) A = t;
    else A += (t - A) / 13.0f;
    if (B >= t || std::fabs(t - B) <= 1.0f) B = t;
    else B += (t - B) / 13.0f;
    // A doll with HP left keeps at least one pixel of bar: 1 HP of 400 gives T = 0, but B is held
    // at 1.
    if (hp > 0 && B < 1.0f) B = 1.0f;
    b.hpBar[0] = A;
    b.hpBar[1] = B;
    return T;
}

static void DrawWeatherIcons() {
    const FieldState& field = GetFieldState();
    const BattleState& state = GetBattleState();
    const BattleImagesRecord& im = BattleImages;
    // Values outside the six pictures fall back to the first one instead of reading past the
    // array. The flash draws a second picture over the same spot, with the flash value as its
    // opacity.
    const int weather = field.shownWeather < 6 ? field.shownWeather : 0;
    const int terrain = field.shownTerrain < 6 ? field.shownTerrain : 0;
    DrawImageRotated(480, 74, 2.0, 0.0, im.weather[weather], 1);
    if (state.weatherFlash > 0) {
        SetBlendMode(kBlendAlpha, state.weatherFlash);
        DrawImageRotated(480, 74, 2.0, 0.0, im.weatherW[weather], 1);
        SetBlendMode(kBlendAlpha, 255);
    }
    DrawImageRotated(480, 74, 2.0, 0.0, im.terrain[terrain], 1);
    if (state.terrainFlash > 0) {
        SetBlendMode(kBlendAlpha, state.terrainFlash);
        DrawImageRotated(480, 74, 2.0, 0.0, im.terrainW[terrain], 1);
        SetBlendMode(kBlendAlpha, 255);
    }
}

static void DrawStatusPanel(int side) {
    const int s = side == 1 ? 1 : 0;
    Battler& b = GetBattler(s);
    if (!b.onField || b.fainted) return;
    const BattleImagesRecord& im = BattleImages;
    const int x = s == 0 ? 0 : 960 - 406;
    DrawScaled(float(x), 14.0f, 2.0, im.statusBase[s]);
    Text2(x + 10, 30, b.shownName, kBlack, GetSmallFont(-1));
    char text[64];
    std::snprintf(text, sizeof text, "Lv.%2u", unsigned(b.shownLevel));
    Text2(x + 310, 30, text, kBlack, GetSmallFont(-1));
    PuppetSlot& slot = BattlerSlot(b);
    uint8_t first, second;
    Ailments(slot, first, second);
    if (second > 0 && second < 13) DrawScaled(float(x + 78), 74.0f, 2.0, CommonImages.disease[second]);
    if (first > 0 && first < 13) DrawScaled(float(x + 14), 74.0f, 2.0, CommonImages.disease[first]);
    const uint8_t kind = StyleKind(b.shownSpecies, b.shownStyle);
    if (kind < 7) DrawScaled(float(x + 22), 6.0f, 2.0, CommonImages.styleIcon[kind]);
    if (s == 1 && GetCaughtBit(b.shownSpecies)) DrawImage(x, 4, im.markerOwn[0], 1);

    // The bar follows the slot's current HP, whereas name, level, species and style come from the
    // battler's shown values, which are kept separately. The step is taken here, so the trails
    // stand still while the panel is not drawn.
    const int T = StepHpTrails(b);
    const int maxHp = GetBattlerMaxHP(b);
    const int hp = slot.hp;
    auto bar = [&](float width, int image) {
        if (width > 0.0f) DrawImageStretchedF(float(x + 194), 64.0f, float(x + 194) + width, 74.0f, image, 1);
    };
    // Three bars share one left edge, the widest possible drawn first. After damage the strip
    // between T and the shrinking first trail shows hpBar[1]; after healing the strip between the
    // growing second trail and T shows hpBar[2].
    bar(b.hpBar[0], im.hpBar[1]);
    bar(float(T), im.hpBar[2]);
    // The picture depends on the actual HP, not on the moving width. With 200 at most, 101 and
    // above use the first picture, 51 to 100 the fourth, and 50 and below the second; exactly half
    // or a quarter falls into the lower band.
    bar(b.hpBar[1], maxHp < 2 * hp ? im.hpBar[0] : maxHp < 4 * hp ? im.hpBar[3] : im.hpBar[1]);
    if (s != 0) return;
    char now[32], most[32];
    FormatFullWidthNumber(now, sizeof now, hp, 1);
    FormatFullWidthNumber(most, sizeof most, maxHp, 1);
    std::snprintf(text, sizeof text, "%6s/%6s", now, most);
    Text2(x + 196, 78, text, kBlack, GetSmallFont(0));
    if (b.shownLevel < 100) {
        const int w = ExpWidth(slot, 216);
        if (w > 0) DrawImageStretched(x + 12, 118, x + 12 + w, 124, im.expBar, 1);
    }
    if (GetBattleState().battleType == BattleNetwork && !BattleSceneState.messageWindowShown) {
        // The time left is in milliseconds and is held at 0 once it runs out. 65500 is shown as
        // 1:05; the colour turns orange below 30 seconds and red below 10.
        const int32_t ms = std::max(NetworkTimeLeft(), 0);
        std::snprintf(text, sizeof text, "%d:%02d", int(ms / 60000), int(ms / 1000 % 60));
        const uint32_t colour = ms < 10000 ? MakeColor(255, 0, 0) : ms < 30000 ? MakeColor(255, 128, 0) : kWhite;
        DrawTextRightAlignedScaled(x + 406, 124, colour, 2.0, 2.0, text, im.font11);
    }
}

static void DrawIntroOverlay() {
    const BattleSceneStateRecord& scene = BattleSceneState;
    const BattleImagesRecord& im = BattleImages;
    FillImage(FadeOverlay, 255, 255, 255, 255);
    FillImage(TintScreen, 0, 0, 0, 255);
    if (scene.trainerIntroShown) {
        DrawImageStretched(0, 0, 960, 720, im.engagedBack, 1);
        SetBlendMode(kBlendAdd, 128);
        SetSampleFilter(1);
        // Every row gets the picture running both ways: in the first pass even rows move left and
        // odd rows right, in the second the reverse. The six values of r put copies 20 * 16 = 320
        // pixels apart, which fills the 1920-pixel wrap evenly, and 4 * j shifts each row by 64
        // pixels against the one above.
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 0; r <= 100; r += 20)
                for (int j = 0; j < 9; ++j) {
                    const int k = scene.introFrames + r + 4 * j;
                    const int x = (j % 2 == pass) ? (-16 * k) % 1920 + 1440 : (16 * k) % 1920 - 480;
                    DrawImageRotatedF(float(x), 154.0f + 32.5f * float(j), 0.5, 0.0, im.engagedEf[2], 1);
                }
        SetSampleFilter(0);
        SetBlendMode(kBlendAlpha, 255);
        int w = 0, h = 0;
        GetImageSize(im.stand, &w, &h);
        // The portrait moves one pixel for every eight of the slide, so it drifts slowly while the
        // curtains rush past.
        DrawImageRotated(scene.slidePosition / 8 + 480 - 128, 870 - h / 2, 1.0, 0.0, im.stand, 1);
        DrawImageStretched(960, 522, 682, 532, im.markerBase, 1);
        BattleSide& foe = GetBattleSide(1);
        for (int i = 0; i < 6; ++i)
            if (SlotSpecies(foe.slots[i].puppet) != 0) DrawScaled(float(725 + 42 * i), 510.0f, 2.0, im.markerOpp[0]);
    }
    // One slide position carries the black picture and, 2048 pixels to its left, the white one,
    // together with their 64-pixel edge strips. At 0 the black picture starts at the screen's left
    // edge; at 2048 the white one does.
    const int s = scene.slidePosition;
    DrawImageStretched(s, 0, s - 64, 720, im.engagedEf[0], 1);
    DrawImageStretched(s - 1088, 0, s - 1024, 720, im.engagedEf[1], 1);
    DrawImageStretched(s - 2048, 0, s - 2112, 720, im.engagedEf[1], 1);
    DrawImage(s, 0, TintScreen, 0);
    DrawImage(s - 2048, 0, FadeOverlay, 0);
    int v = scene.trainerOverlay;
    // The counter is folded into a rise and a fall of the white overlay: 255 is full strength, 300
    // gives 510 - 300 = 210, and from 510 on nothing is drawn.
    if (v > 255) v = std::max(510 - v, 0);
    if (v > 0) {
        SetBlendMode(kBlendAlpha, v);
        DrawImage(0, 0, FadeOverlay, 1);
        SetBlendMode(kBlendAlpha, 255);
    }
}

static void DrawResultPanel() {
    const AftermathStateRecord& a = Aftermath;
    const BattleImagesRecord& im = BattleImages;
    const uint8_t type = GetBattleState().battleType;
    if (a.resultsShown) {
        if (type == BattleNetwork || type == BattleReplay) {
            DrawScaled(0.0f, 0.0f, 2.0, im.netResultBack);
            DrawNetworkSide(BattlePartyRecords.ownPicked, 0, 30, 234, 94);
            DrawNetworkSide(BattlePartyRecords.peerPicked, 1, 522, 726, 586);
            if (a.endCounter > 0) {
                // The marks fade in while shrinking to their final size. At c = 6 the opacity is
                // 72 and the scale 3.0; the scale settles at 2.0 from c = 12, the opacity reaches
                // 255 at c = 22.
                const int c = a.endCounter;
                const int result = GetBattleState().lastBattleResult;
                SetBlendMode(kBlendAlpha, std::min(12 * c, 255));
                const double scale = 2.0 * std::max(1.0, 2.0 - c / 12.0);
                DrawImageRotated(234, 366, scale, 0.0, im.netResultWL[NetResultMarkOf(result, 0)], 1);
                DrawImageRotated(722, 366, scale, 0.0, im.netResultWL[NetResultMarkOf(result, 1)], 1);
                SetBlendMode(kBlendAlpha, 255);
            }
        } else {
            DrawScaled(0.0f, 0.0f, 2.0, im.result[0], 0, 0);  // opaque
            DrawImageRotated(481, 43, 2.0, 0.0, im.result[2], 1);
            BattleSide& own = GetBattleSide(0);
            for (int i = 0; i < 6; ++i) {
                PuppetSlot& slot = own.slots[i].puppet;
                PuppetRecord r{};
                DecodePuppetRecord(&slot.stored, &r);
                if (r.species == 0) continue;
                // Slots fill two columns row by row: slot 3 lands in the right column of the
                // second row, at (486, 208).
                const int X = 20 + 466 * (i % 2), Y = 72 + 136 * (i / 2);
                // The level is worked out anew from the stored experience and written into the
                // slot, so it climbs while experience is being added. It must come before
                // ExpWidth, which reads the slot's level to choose its thresholds.
                slot.level = uint8_t(LevelFromExp(BuildExpTables(), r.species, r.exp));
                DrawScaled(float(X), float(Y), 2.0, im.result[1]);
                if (r.species < 512) DrawImageRotated(X + 34, Y + 76, 2.0, 0.0, GetDollIconHandle(r.species), 1);
                char text[64];
                Text2(X + 86, Y + 16, r.nickname, kBlack, GetSmallFont(0));
                Text2(X + 80, Y + 52, "Lv.", kBlack, GetSmallFont(-1));
                FormatFullWidthNumber(text, sizeof text, slot.level, 1);
                Text2(X + 124, Y + 52, text, kBlack, GetSmallFont(-2));
                if (slot.level < 100) {
                    const int w = ExpWidth(slot, 198);
                    if (w > 0) DrawImageStretched(X + 242, Y + 62, X + 242 + w, Y + 68, im.expBar, 1);
                }
                Text2(X + 80, Y + 86, "EXP+", kBlack, GetSmallFont(0));
                FormatFullWidthNumber(text, sizeof text, a.pendingExp[i], 1);
                Text2(X + 142, Y + 86, text, kBlack, GetSmallFont(-4));
                Text2(X + 300, Y + 86, "PP+", kBlack, GetSmallFont(0));
                FormatFullWidthNumber(text, sizeof text, a.pendingPP[i], 1);
                Text2(X + 348, Y + 86, text, kBlack, GetSmallFont(-2));
                // Both notices use the same place, so a style change hides a new skill. The other
                // two marks have places of their own and can appear together with either.
                if (a.styleChange[i]) DrawImageRotated(X + 33, Y + 21, 2.0, 0.0, im.result[7], 1);
                else if (a.newSkill[i]) DrawImageRotated(X + 33, Y + 21, 2.0, 0.0, im.result[6], 1);
                if (a.takenByCaught[i]) DrawImageRotated(X + 37, Y + 28, 2.0, 0.0, im.result[5], 1);
                if (a.levelUp[i]) DrawImageRotated(X + 341, Y + 64, 2.0, 0.0, im.result[4], 1);
            }
        }
        if (type != BattleReplay) {
            DrawImageRotated(480, 508, 2.0, 0.0, im.result[3], 1);
            const int font = GetLargeFont(0);
            if (a.rewardItem != 0 && a.rewardQuantity > 0) {
                const char* name = TableStringAt(GetItemTable().names, a.rewardItem);
                Text2(220, 488, name ? name : "", kBlack, font);
                Text2(600, 488, "x", kBlack, font);
                char text[32];
                FormatFullWidthNumber(text, sizeof text, a.rewardQuantity, 1);
                DrawTextRightAlignedScaled(720, 488, kBlack, 2.0, 2.0, text, GetLargeFont(-6));
            } else {
                Text2(220, 488, "None", kBlack, font);
            }
        }
        if (a.step == AftermathNicknameQuestion) {
            DrawScaled(760.0f, 422.0f, 2.0, CommonImages.yesNoBox);
            Text2(808, 434, "Yes", kBlack, GetLargeFont(-1));
            Text2(808, 478, "No", kBlack, GetLargeFont(-1));
            DrawImageRotated(800, 452 + 44 * a.nicknameCursor, 2.0, -kPi / 2.0, CommonImages.cursor, 1);
        }
    }
    // Drawn after the panel's contents and outside their condition, so the black flash can cover
    // them and also runs while the results are not yet shown.
    if (a.flash > 0) {
        FillImage(TintScreen, 0, 0, 0, 255);
        SetBlendMode(kBlendAlpha, a.flash);
        DrawImage(0, 0, TintScreen, 1);
        SetBlendMode(kBlendAlpha, 255);
    }
}

static void DrawCommandPanel() {
    const BattleImagesRecord& im = BattleImages;
    const CommandMenuStep step = CommandMenuState.step;
    if (step == CommandStepSkillGrid) {
        DrawImageStretched(0, 452, 960, 720, im.skillBack, 1);
        const Battler& b = GetBattler(0);
        for (int s = 0; s < 4; ++s) {
            const uint16_t id = b.skills[s];
            // An empty skill slot leaves a gap in the grid; the remaining skills keep their
            // places, so the cursor position always matches the slot number.
            if (id == 0) continue;
            const SkillRecord& skill = GetSkillData(id);
            const int cx = 250 + 460 * (s % 2), cy = 524 + 124 * (s / 2);
            DrawImageRotated(cx, cy, 2.0, 0.0, im.skillBase[skill.type % 18], 1);
            const uint32_t colour = skill.category == 0   ? MakeColor(192, 32, 32)
                                    : skill.category == 1 ? MakeColor(32, 32, 192)
                                                          : kBlack;
            Text2(cx - 190, cy - 34, TableStringAt(GetSkillNameTable().names, id), colour, GetMediumFont(0));
            char text[32];
            if (skill.power == 0) std::strcpy(text, "-");
            else FormatFullWidthNumber(text, sizeof text, skill.power, 1);
            Text2(cx - 50, cy + 6, text, kBlack, GetSmallFont(0));
            FormatFullWidthNumber(text, sizeof text, b.skillSP[s], 1);
            Text2(cx + 130, cy + 6, text, kBlack, GetSmallFont(0));
        }
        // The packet's argument doubles as the cursor and is clamped to the four cells. Cell 3
        // gives c = 1 and r = 1, so its corners lie at 508..912 across and 604..692 down.
        const int cursor = std::clamp(GetCommandPacket(0).argument, 0, 3);
        const int c = cursor % 2, r = cursor / 2;
        Corners(48 + 460 * c, 480 + 124 * r, 452 + 460 * c, 568 + 124 * r, 1.0);
        return;
    }
    DrawImageStretched(0, 544, 960, 720, im.commandBase, 1);
    if (step == CommandStepSurrenderPause || step == CommandStepSurrenderQuestion) {
        DrawTextCenteredScaled(480, 564, kWhite, 2.0, 2.0, "Are you sure you want to surrender?", im.font16);
        // During the pause only the question is visible; the two answers and the cursor appear
        // once the step moves on to the question.
        if (step == CommandStepSurrenderQuestion) {
            DrawImageRotated(321, 660, 2.0, 0.0, im.escCommand[SurrenderStay], 1);
            DrawImageRotated(641, 660, 2.0, 0.0, im.escCommand[SurrenderGiveUp], 1);
            const int c = CommandMenuState.surrenderCursor == SurrenderStay ? 0 : 1;
            Corners(216 + 320 * c, 614, 384 + 320 * c, 666, 2.0);
        }
        return;
    }
    // The positions are computed from the command values themselves, so those have to stay
    // consecutive; the cursor below uses the same spacing of 228.
    for (int i = BattleCommandFight; i <= BattleCommandRun; ++i)
        DrawImageRotated(133 + 228 * i, 632, 2.0, 0.0, im.command[i], 1);
    const int i = std::clamp(GetCommandPacket(0).menuCommand, int(BattleCommandFight), int(BattleCommandRun));
    Corners(28 + 228 * i, 586, 198 + 228 * i, 638, 2.0);
}

void DrawBattleFrame() {
    // Both updates stand before the early return, so the animations keep their pace on frames that
    // are not drawn. Whatever is advanced inside the drawing, such as the HP trails, pauses on
    // those frames.
    UpdateDollPictureAnimation();
    UpdateBattleBackground();
    if (!DrawFrameFlag || (GetWindowActiveFlag() == 0 && GetWindowModeFlag() == 0)) return;
    SetDrawTarget(MainScreen);
    DrawBackgroundSprites(0, 9);
    // The background pass leaves its last sprite's blend mode behind. Without this reset, and the
    // one after the front sprites, the dolls and panels would be drawn with it.
    SetBlendMode(kBlendAlpha, 255);
    SkillAnimLink.DrawSkillAnimBack();
    DrawSkillRuleBack();
    DrawBattleDoll(0);
    DrawBattleDoll(1);
    SkillAnimLink.DrawSkillAnimFront();
    DrawSkillRuleFront();
    DrawAilmentAnimation();
    DrawSealingFlash();
    DrawItemActivationEffect();
    DrawRecoveryEffect();
    DrawAbilityBanners();
    DrawBackgroundSprites(10, 15);
    SetBlendMode(kBlendAlpha, 255);
    DrawStatusPanel(0);
    DrawStatusPanel(1);
    DrawWeatherIcons();
    DrawPartyMarkers();
    const BattleSceneStateRecord& scene = BattleSceneState;
    if (scene.introOverlayShown) DrawIntroOverlay();
    if (Aftermath.resultPanelShown) DrawResultPanel();
    // Drawn on every frame, whatever the menu's step. The message window comes next and covers the
    // same area from y = 544 down, so the two must not be swapped; the fade comes last in order to
    // cover everything.
    DrawCommandPanel();
    if (scene.messageWindowShown) DrawMessageWindow();
    DrawFade();
}
