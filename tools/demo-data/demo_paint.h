// Painting the demo pictures: a straight-RGBA canvas with the few shapes the
// generators draw (panels, discs, figures, glows), and labels written with
// the game's own font code, so a newcomer can read the screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

struct Canvas {
    int width, height;
    std::vector<uint8_t> px;  // straight RGBA, row-major
    Canvas(int w, int h) : width(w), height(h), px(size_t(w) * h * 4, 0) {}

    void Put(int x, int y, Rgba c);
    // Source-over with the colour's alpha (scaled by `cover`, 0-1).
    void Blend(int x, int y, Rgba c, float cover = 1.0f);
    void Fill(int x0, int y0, int w, int h, Rgba c);
    // A filled ellipse about (cx, cy) with soft (anti-aliased) edges, blended.
    void Ellipse(float cx, float cy, float rx, float ry, Rgba c);
    // A light panel with a darker border of `border` pixels and rounded corners.
    void Panel(int x0, int y0, int w, int h, Rgba fill, Rgba edge, int border = 2);
    // Any shape: every pixel of the canvas for which `inside` holds, those
    // within `border` pixels of the outside (left, right, up or down) in the
    // edge colour.
    void Shape(const std::function<bool(int, int)>& inside, Rgba fill, Rgba edge, int border = 2);
    // A frame only: the border of a panel, the inside left as it is.
    void Frame(int x0, int y0, int w, int h, Rgba edge, int border = 2);
    // A line `width` pixels wide from (x0, y0) to (x1, y1), blended.
    void Line(float x0, float y0, float x1, float y1, float width, Rgba c);
    // A radial glow: full colour at the centre fading to clear at `radius`.
    void Glow(float cx, float cy, float radius, Rgba c);
    // Copies a canvas in at (x, y).
    void Paste(const Canvas& other, int x, int y);
};

// A point of a shape, in pixels.
struct Pt {
    float x, y;
};
// A filled polygon (even-odd), its edges smoothed by 4 x 4 samples a pixel.
void Polygon(Canvas& c, const std::vector<Pt>& pts, Rgba colour);
// A ring about (cx, cy) of radius r and thickness `thick`, soft at its edges
// (only the part between the angles a0 and a1, in radians: screen angles
// from the right, clockwise).
void Arc(Canvas& c, float cx, float cy, float r, float thick, Rgba colour, float a0 = -10, float a1 = 10);

// A small fixed pseudo-random pattern, so pictures stay the same every run.
uint32_t DemoHash(uint32_t v);

// Labels drawn with the game's own font code (the face and sizes the screens
// use). Throws when no font can be had.
class Labeller {
public:
    // `size` in pixels; `edge` draws an outline of `edge` pixels.
    Labeller(int size, int spacing = 0, int edge = 0, int thickness = -1);
    ~Labeller();
    Labeller(const Labeller&) = delete;
    Labeller& operator=(const Labeller&) = delete;

    // The text's top-left corner at (x, y); colours are 0xRRGGBB.
    void At(std::vector<uint8_t>& px, int width, int height, int x, int y, const char* text, uint32_t colour,
            uint32_t edgeColour = 0) const;
    // Centred on x, its top at y.
    void Centred(std::vector<uint8_t>& px, int width, int height, int x, int y, const char* text, uint32_t colour,
                 uint32_t edgeColour = 0) const;
    void At(Canvas& c, int x, int y, const char* text, uint32_t colour, uint32_t edgeColour = 0) const {
        At(c.px, c.width, c.height, x, y, text, colour, edgeColour);
    }
    void Centred(Canvas& c, int x, int y, const char* text, uint32_t colour, uint32_t edgeColour = 0) const {
        Centred(c.px, c.width, c.height, x, y, text, colour, edgeColour);
    }
    // Its right edge at x, its top at y.
    void EndingAt(Canvas& c, int x, int y, const char* text, uint32_t colour) const {
        At(c, x - Width(text), y, text, colour);
    }
    // Centred in the box (x, y, w, h) both ways; a text wider than the box
    // is written in the largest smaller size that fits.
    void InBox(Canvas& c, int x, int y, int w, int h, const char* text, uint32_t colour,
               uint32_t edgeColour = 0) const;
    int Size() const;
    int Width(const char* text) const;

private:
    int font_ = -1;
    int size_, spacing_, edge_, thickness_;
};

// Colours the demo's panels share: a cream panel with a brown edge (dark
// text on it reads well), opaque (nothing a screen draws a panel over shows
// through it as a ghost), and the dark text itself.
inline constexpr Rgba kPanelFill{248, 240, 216, 255};
inline constexpr Rgba kPanelEdge{110, 80, 50, 255};
inline constexpr uint32_t kInk = 0x201810;
// The names a panel gives the figures a screen writes beside them: lighter
// than the figures, so the two never read as one.
inline constexpr uint32_t kCaptionInk = 0x705030;
// The fill of the row or command under a cursor, and the faint rule under a
// panel's rows.
inline constexpr Rgba kHighlightFill{255, 226, 140, 255};
inline constexpr Rgba kRowRule{200, 185, 150, 255};

// Cells of `cols` x `rows` of `cellW` x `cellH`, each a labelled panel.
Canvas LabelledCells(int cellW, int cellH, int cols, int rows, const std::vector<std::string>& labels,
                     int fontSize, Rgba fill = kPanelFill, Rgba edge = kPanelEdge, uint32_t ink = kInk);

// The level-50 preview sign ("Lv.50"), lit by drawing it once more added
// over itself: light words on a dark plate, so they read lit or not.
Canvas LevelFiftySign(int width, int height);

// The headings of a skill's information panel (the status screen's and the
// training screen's): each on the row where the screen writes its figure, in
// two columns (type, category and SP on the left, each figure from x 64;
// power, accuracy, priority and class on the right, each figure centred on
// x 183), and a rule over the description. Rows are the figures' tops.
struct SkillInfoRows {
    int type, power, accuracy, category, sp, skillClass, description;
};
void SkillInfoHeadings(Canvas& c, const SkillInfoRows& rows);

// A menu picture of `cols` x `rows` cells that reads as what its file name
// says: cursors ("csr", "cursor") as gold frames open in the middle, so the
// label under them stays readable; backgrounds ("back") as a soft gradient;
// bars ("bar") in plain colour; everything else as cream panels. Cells that
// `labels` names carry their label.
Canvas MenuPicture(const std::string& file, int cellW, int cellH, int cols, int rows,
                   const std::vector<std::string>& labels = {});

// An effect sheet of `cols` x `rows` cells: each cell one frame of a shape
// on a transparent background, soft at its edges, its size and glow
// changing from frame to frame. The shape follows the file name: flames
// ("fire", "flame", "honoo", "burn"), drops ("water", "mizu", "drop",
// "ripple", "rain"), bolts ("thunder", "bolt", "kaminari", "spark"), notes
// ("note", "oto", "sound"), leaves ("leaf", "shizen", "grass", "petal",
// "cherry"), beams ("beam", "ray", "laser", "line"), rings ("ring", "wave",
// "barrier"); anything else is a glowing orb. `salt` varies the colour.
Canvas EffectSheet(const std::string& file, int cellW, int cellH, int cols, int rows, uint32_t salt = 0);

// The looks of effect pictures, each a shape on a transparent background,
// soft at its edges. Shapes that fly point up (the animations turn them).
enum class EffectLook {
    Orb, Star, Sparkle, Flame, Comet, Drop, Bubble, Rain, Bolt, Note, Leaf, Petal, Flower, Beam, Pillar, Ring,
    MagicCircle, Crescent, Slash, Blade, Crystal, Rock, Wall, Spike, Crack, Smoke, Swirl, Wave, Streaks, Burst,
    Rays, Wash, Curtain, Eye, Anger, Exclaim, Sleep, Heart, Card, Gear, Fist, Beast, Figure, Butterfly, Rainbow,
    Cross, Crosshair, Mirror,
};

// Paints one picture of `look` in the box (x, y, w, h): frame `frame` of an
// animation, `t` its progress from 0 to 1 (shapes grow, turn and fade with it).
void PaintEffect(Canvas& c, EffectLook look, Rgba colour, float x, float y, float w, float h, float t, int frame);

// A sheet of `cells` pictures of `look` in `cols` x `rows` cells: with
// `colourByCell` every cell the same shape in the colour of its element (cell
// 0 plain, 1 fire, 2 water, 3 nature, 4 earth, 5 steel, 6 wind, 7 thunder, 8
// light, 9 dark, 10 nether, 11 poison, 12 fighting, 13 illusion, 14 sound),
// else the frames of an animation in `colour`.
Canvas LookSheet(EffectLook look, Rgba colour, int cellW, int cellH, int cols, int rows, int cells,
                 bool colourByCell);
// The colour of element cell `cell` of a sheet coloured by cell.
Rgba ElementColour(int cell);
// The colour of element type `type` (type 1 is element cell 0, and so on;
// the types past the element cells have colours of their own).
Rgba TypeColour(int type);

// Pictures several generators share: a walking sheet of a small person
// (`rows` rows of 3 frames, each group of four rows the four facings), and a
// doll as an icon (below).
Canvas DemoPersonSheet(int rows, Rgba shirt, Rgba hair);
// A talk or battle stand picture (320 x 720): a person from the waist up, the
// head and shoulders in the top half.
Canvas DemoStandPicture(Rgba shirt, Rgba hair, bool smile);
// How the person of a picture a network player can show looks (its stand
// picture and its walking figure alike): the player's own two (1000 the
// girl, 1001 the boy) dressed as in the field, the others each in colours of
// their own.
struct DemoLook {
    Rgba shirt, hair;
    bool smile;
};
DemoLook StandPictureLook(uint16_t number);
// How a demo doll is seen: from behind (the player's side in battle), from
// the front, or from its left or right (walking that way).
enum class DollView { Back, Front, Left, Right };
// A demo doll as an icon of `size` x `size`, seen from `view`; a walking
// `step` (1 or 2) lifts it a pixel and leans it one way or the other.
Canvas DemoDollIcon(int species, int size, DollView view = DollView::Front, int step = 0);
// Frame `frame` of `frames` of the opening movie's scene, `width` x `height`.
Canvas DemoOpeningFrame(int frame, int frames, int width, int height);
