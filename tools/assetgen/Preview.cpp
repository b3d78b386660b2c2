/*
 * Assembles finished images into mock screens of the game, the menu and the popups, and writes
 * each screen to a file. WritePreviews creates one Assets, which indexes the sprite sheets and
 * caches loaded images, and passes it with a scene function to Compose. A scene paints back to
 * front through Screen, whose image helpers all end in Blit; popup scenes paint the screen beneath
 * them first. Positions are content units, while the image files hold two pixels a unit, hence the
 * factors of 2 in Blit and Screen::Image. The images must already exist on disk.
 */
#include "Preview.h"

#include "Canvas.h"
#include "ImageWriter.h"

#include <cstdio>
#include <jpeglib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace assetgen
{
namespace
{
// Size of a screen in content units. Compose uses the same numbers as pixels, at scale 1.
constexpr double W = 800, H = 1423;

// Decodes a JPEG into a new cairo surface that the caller must destroy. A file that cannot be
// opened throws; an error inside libjpeg goes to its standard handler, which prints a message and
// ends the process.
cairo_surface_t* LoadJpeg(const std::filesystem::path& file)
{
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the decompressor is created, since creating it
    // can already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    // Must stand between reading the header, which sets a default, and starting, which fixes the
    // output format. The row buffer below relies on three bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                                    static_cast<int>(info.output_height));
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are found by cairo's stride in bytes, which may be larger than width times 4.
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(info.output_width * 3);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, because reading a scanline advances output_scanline.
        const unsigned y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        auto* px = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        // Cairo's RGB24 is a 32-bit word in native byte order with red in bits 16 to 23, so the
        // bytes 10, 20, 30 (hex) become 0xff102030.
        for (unsigned x = 0; x < info.output_width; ++x)
            px[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    // Cairo must be told that the pixels were written behind its back before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    return s;
}

// Owns the surfaces it hands out: callers must not destroy them or keep them longer than this
// object. Pass it by reference, since a copy would destroy the same surfaces again.
class Assets
{
  public:
    explicit Assets(std::filesystem::path root) : mRoot(std::move(root))
    {
        for (const char* sheet : {"Sheet1", "Sheet2"})
        {
            std::ifstream in(mRoot / "Spritesheets" / (std::string(sheet) + "Info.json"));
            // A missing index file leaves nothing to parse, and the parser throws.
            const auto info = nlohmann::json::parse(in);
            // Sheet2 is read last, so a name that is in both sheets refers to Sheet2.
            for (const auto& f : info["frames"])
                mFrames[f["name"]] = {sheet, f["x"], f["y"], f["width"], f["height"]};
        }
    }
    ~Assets()
    {
        for (auto& [_, s] : mCache)
            cairo_surface_destroy(s);
    }

    // The "-HD" file: the previews are drawn at two pixels per content unit.
    cairo_surface_t* Get(const std::string& path)
    {
        auto it = mCache.find(path);
        if (it != mCache.end())
            return it->second;
        // The cache is keyed by the plain path; only the file on disk has the HD name.
        const auto file = mRoot / HdPath(path);
        cairo_surface_t* s =
            file.extension() == ".jpg" ? LoadJpeg(file) : cairo_image_surface_create_from_png(file.c_str());
        // Cairo reports a failed PNG load through the surface's status and not by a null pointer.
        // The check comes before caching, so only good surfaces are kept.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot read " + file.string());
        mCache[path] = s;
        return s;
    }

    struct FrameRef
    {
        // The rectangle is in content units of the sheet; Blit doubles it to get pixels.
        std::string sheet;
        int x, y, w, h;
    };
    // Throws std::out_of_range for an unknown name. The reference stays valid because the map is
    // filled only in the constructor.
    const FrameRef& Frame(const std::string& name) const { return mFrames.at(name); }

  private:
    std::filesystem::path mRoot;
    std::map<std::string, cairo_surface_t*> mCache;
    std::map<std::string, FrameRef> mFrames;
};

// Draws the part (sx, sy, sw, sh) of an image, in content units of the -HD file, into the box
// centred on (cx, cy) of size w x h.
void Blit(cairo_t* cr, cairo_surface_t* image, double sx, double sy, double sw, double sh, double cx,
          double cy, double w, double h, double alpha = 1)
{
    cairo_save(cr);
    cairo_translate(cr, cx - w / 2, cy - h / 2);
    // The clip holds the paint to the box; without it the neighbours of a sprite on its sheet
    // would show as well.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // Comes after the translation, because cairo ties a source to the user space in force when it
    // is set.
    cairo_set_source_surface(cr, image, 0, 0);
    // The box maps onto the source rectangle, which lies at twice the content units in the file.
    cairo_matrix_t m;
    // A pattern matrix maps from the box to the image, the reverse of a drawing transform. For a
    // frame at sx = 100 and sw = 50 drawn 60 wide, box x = 0 gives pixel 200 and x = 60 gives 300,
    // the frame's two edges.
    cairo_matrix_init_translate(&m, 2 * sx, 2 * sy);
    cairo_matrix_scale(&m, 2 * sw / w, 2 * sh / h);
    // A borrowed pointer to the source just set, so it is not destroyed here.
    cairo_pattern_t* p = cairo_get_source(cr);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Holds no resources of its own and is valid only during the scene call in Compose. The context is
// the canvas's own, so a transform set on cr also affects what is drawn through canvas.
struct Screen
{
    Assets& assets;
    cairo_t* cr;
    Canvas& canvas;

    void Image(const std::string& path, double cx, double cy, double w, double h, double frameH = 0)
    {
        cairo_surface_t* s = assets.Get(path);
        const double iw = cairo_image_surface_get_width(s) / 2.0;
        // Files with two button states stack them vertically. A frameH shows only the top one, 75
        // of 150 units for most popup buttons; 0 takes the full height, which would squeeze both
        // states into the box.
        const double ih = frameH > 0 ? frameH : cairo_image_surface_get_height(s) / 2.0;
        Blit(cr, s, 0, 0, iw, ih, cx, cy, w, h);
    }
    void TopLeft(const std::string& path, double x, double y, double w, double h)
    {
        Image(path, x + w / 2, y + h / 2, w, h);
    }
    void Frame(const std::string& name, double cx, double cy, double scale = 1, double alpha = 1)
    {
        const auto& f = assets.Frame(name);
        cairo_surface_t* s = assets.Get("Spritesheets/" + f.sheet + ".png");
        Blit(cr, s, f.x, f.y, f.w, f.h, cx, cy, f.w * scale, f.h * scale, alpha);
    }
    // Frames count from 1, left to right, so frame 11 of a sheet with 36 wide cells starts at 360.
    // x is the left edge of the first cell, while cy is the middle of the row.
    void Digits(const std::string& sheet, int cellW, int cellH, const std::vector<int>& frames, double x,
                double cy)
    {
        cairo_surface_t* s = assets.Get(sheet);
        for (size_t i = 0; i < frames.size(); ++i)
            Blit(cr, s, (frames[i] - 1) * cellW, 0, cellW, cellH, x + cellW * (i + 0.5), cy, cellW, cellH);
    }
    void Text(const std::string& text, double x, double y, double size, const Color& c,
              HAlign align = HAlign::Centre)
    {
        TextStyle t;
        t.size = size;
        t.fill = c;
        t.align = align;
        canvas.Text(text, x, y, t);
    }
};

template <typename Fn> void Compose(Assets& assets, const std::filesystem::path& file, Fn fn)
{
    // Each scene starts on a fresh surface, and the file is written only after the scene function
    // has returned; if that throws, no file is written for it.
    Surface surface(static_cast<int>(W), static_cast<int>(H));
    Canvas canvas(surface.Get(), 1, 0, 0, W, H);
    Screen screen{assets, canvas.Cr(), canvas};
    fn(screen);
    WriteImageFile(surface, file);
}

void GameScene(Screen& s, bool withTurnClock)
{
    s.Image("images/background.png", W / 2, H / 2, W, H);
    // The framed board area.
    const double cw = W - 40, ch = H - 280, cx = 20, cy = 140;
    // The area runs from 20 to 780 across and from 140 to 1283 down. The strips and corners that
    // follow are placed from these four values.
    s.TopLeft("images/gameContainer.png", cx, cy, cw, ch);
    s.TopLeft("images/gameContainer-top.png", cx, cy - 20, cw, 20);
    s.TopLeft("images/gameContainer-bottom.png", cx, cy + ch, cw, 20);
    s.TopLeft("images/gameContainer-left.png", cx - 5, cy, 10, ch);
    s.TopLeft("images/gameContainer-right.png", cx + cw - 10, cy, 10, ch);
    s.TopLeft("images/gameContainer-topLeft.png", cx - 5, cy - 20, 10, 20);
    s.TopLeft("images/gameContainer-topRight.png", cx + cw - 10, cy - 20, 10, 20);
    s.TopLeft("images/gameContainer-bottomLeft.png", cx - 5, cy + ch, 10, 20);
    s.TopLeft("images/gameContainer-bottomRight.png", cx + cw - 10, cy + ch, 10, 20);
    // A 5 x 7 board, part played, fitted into the area.
    const int nx = 5, ny = 7;
    // Cells are 140 x 152, with 60 added for the margin. That makes 760 x 1124 for an area of 760
    // x 1143, so the width decides and k is 1.
    const double bw = nx * 140 + 60, bh = ny * 152 + 60;
    const double k = std::min(cw / bw, ch / bh);
    cairo_save(s.cr);
    // Moves the origin to the top left dot, here (50, 179.5), so that the helpers below can work
    // in cells. The translation comes before the scale, which is why the half sizes are multiplied
    // by k.
    cairo_translate(s.cr, cx + cw / 2 - nx * 140 * k / 2, cy + ch / 2 - ny * 152 * k / 2);
    cairo_scale(s.cr, k, k);
    // Lines are named by the dot at their left or upper end and centred on the grid line by half
    // their thickness. Horizontal ones allow y up to ny, vertical ones x up to nx.
    auto h = [&](int x, int y, const std::string& who)
    { s.TopLeft("images/" + who + "Line-Horizontal.png", x * 140, y * 152 - 9.5, 140, 19); };
    auto v = [&](int x, int y, const std::string& who)
    { s.TopLeft("images/" + who + "Line-Vertical.png", x * 140 - 8.5, y * 152, 17, 152); };
    auto box = [&](int x, int y, const std::string& who)
    { s.Image("images/" + who + "Box.png", (x + 0.5) * 140, (y + 0.5) * 152, 110, 122); };
    h(0, 0, "player"), h(0, 1, "computer"), v(0, 0, "player"), v(1, 0, "computer");
    h(1, 0, "computer"), v(2, 0, "player"), h(1, 1, "player");
    h(3, 3, "computer"), v(3, 3, "player"), v(4, 3, "computer"), h(3, 4, "player");
    h(2, 5, "player"), v(2, 5, "computer"), h(4, 6, "computer"), v(5, 6, "player");
    h(0, 7, "computer"), v(0, 6, "player");
    // Each of these boxes has its four sides among the lines above; keep that so when changing the
    // position, or the board shows a state that cannot occur in play.
    box(0, 0, "player"), box(1, 0, "computer"), box(3, 3, "player");
    s.TopLeft("images/highlightLine-Vertical.png", 4 * 140 - 8.5, 5 * 152, 17, 152);
    s.Image("images/hoverLine-Horizontal.png", 2 * 140 + 70, 2 * 152, 210, 17);
    // Inclusive bounds: 5 x 7 boxes have 6 x 8 dots. They come last so that they cover the ends of
    // the lines.
    for (int y = 0; y <= ny; ++y)
        for (int x = 0; x <= nx; ++x)
            s.Image("images/corner.png", x * 140, y * 152, 30, 30);
    cairo_restore(s.cr);
    // Header.
    s.TopLeft("images/greenScoreBoard.png", 12, 60 - 48, 158, 96);
    s.TopLeft("images/redScoreBoard.png", 182, 60 - 48, 158, 96);
    // Three cells of 36 are 108 wide, which leaves 25 on either side of the 158 wide board.
    s.Digits("images/scoreBoard-Green-Font.png", 36, 57, {11, 11, 2}, 12 + 25, 60);
    s.Digits("images/scoreBoard-Red-Font.png", 36, 57, {11, 1, 10}, 182 + 25, 60);
    s.Image("images/timerBackground.png", W - 220, 60, 173, 72);
    s.Digits("images/timer-Font.png", 28, 39, {10, 1, 11, 4, 2}, W - 220 - 70, 56);
    s.Image("images/pauseButton.png", W - 12 - 47, 60, 94, 92, 92);
    // Footer: the turn bar through its mask, the indicators and the arrows.
    const double barY = H - 59, ind = 140.4;
    // With the turn clock the bar sits 129.6 further left, at 410.8 instead of 540.4, so a
    // different part of it shows through the mask.
    const double barX = withTurnClock ? W / 2 + ind - 288 * 0.45 : W / 2 + ind;
    cairo_push_group(s.cr);
    s.Frame("ProgressBar", barX, barY, 1.2);
    cairo_pattern_t* bar = cairo_pop_group(s.cr);
    // The mask gets a group of its own because cairo_mask takes only the alpha of a pattern: the
    // bar is painted where the mask image is opaque.
    cairo_push_group(s.cr);
    s.Image("images/ProgressBarMask.png", W / 2, H - 60, 190 * 1.2, 34 * 1.2);
    cairo_pattern_t* mask = cairo_pop_group(s.cr);
    cairo_set_source(s.cr, bar);
    cairo_mask(s.cr, mask);
    // cairo_pop_group hands over a reference, so both patterns must be released here.
    cairo_pattern_destroy(bar);
    cairo_pattern_destroy(mask);
    s.Frame("GreenIndicator", W / 2 - ind, barY, 1.2);
    s.Frame("RedIndicator", W / 2 + ind, barY, 1.2);
    s.Frame("RedArrow", W / 2 + ind + 60, barY, 1.2, 0.15);
    s.Frame("GreenArrow", W / 2 - ind - 60, barY, 1.6);
}

void Menu(Screen& s)
{
    s.Image("images/menu/background.jpg", W / 2, H / 2, W, H);
    s.Frame("Logo", W / 2, 171.5 + 0.04 * H, 575.0 / 459);
    s.Frame("EasyButton", W / 2, H / 2 - 130, 1.3);
    s.Frame("HardButton", W / 2, H / 2, 1.3);
    s.Frame("ExtremeButton", W / 2, H / 2 + 130, 1.3);
    const double oy = H / 2 + 350;
    // The two columns mirror each other, 201.5 units from their side of the screen.
    const double wx = 50 + 30 + 121.5, bx = W - 50 - 30 - 121.5;
    s.Frame("YourWins", wx, oy - 75, 1.2);
    s.Frame("BestTime", bx, oy - 75, 1.2);
    auto box = [&](double x, double w, double h)
    {
        s.canvas.RoundRect(x - w / 2, oy + 15 - h / 2, w, h, 16);
        s.canvas.FillPreserve(Color::Hex(0x0a1a2a, 0.75));
        s.canvas.Stroke(Color::Hex(0x06101a), 4);
    };
    box(wx, 200, 90);
    box(bx, 320, 130);
    const Color grey = Color::Hex(0xdddddd);
    s.Text("3", wx, oy + 15, 62, grey);
    const char* labels[] = {"EASY", "HARD", "EXTREME"};
    const char* values[] = {"23.45s", "N/A", "N/A"};
    for (int i = 0; i < 3; ++i)
    {
        const double y = oy - 20 + i * 34;
        // The 160 is half the width of the 320 wide box above, and 15 the padding inside it, so
        // these change with the box.
        s.Text(labels[i], bx - 160 + 15, y, 32, grey, HAlign::Left);
        s.Text(values[i], bx + 160 - 15, y, 32, grey, HAlign::Right);
    }
    const double rowY = H - 95;
    s.Frame("SettingsButton", W / 2 - 140, rowY, 1.25);
    s.Frame("MoreAppsButton", W / 2, rowY, 1.25);
    s.Frame("InfoButton", W / 2 + 140, rowY, 1.25);
}

// The settings bar as it shows when open, drawn beside the menu for review.
void SettingsOpen(Screen& s)
{
    Menu(s);
    const double rowY = H - 95;
    cairo_rectangle(s.cr, 0, rowY - 90, W, 180);
    s.canvas.Fill(Color::Hex(0x000000, 0.0));
    const double bx = W / 2 + 60, by = rowY + 56 - 56;
    s.Frame("SettingsBar", bx, by, 1.35);
    // Starts 75 units inside the left edge of a bar taken as 401 wide before scaling, at about x =
    // 264.
    double x = bx - 401 * 1.35 / 2 + 75;
    for (const char* name : {"Google_GameCenterButton", "FacebookButton", "MusicOnButton", "SFXOffButton"})
    {
        const auto& f = s.assets.Frame(name);
        s.Frame(name, x, by, 1.35);
        // The step depends on the width of the button just drawn: one 60 units wide moves x on by
        // 135.5.
        x += f.w * 1.35 * 0.5 + 95;
    }
    // Menu has already drawn this button at x = 260, where the bar now lies over it; this one
    // stands to the left of the bar.
    s.Frame("SettingsButton", W / 2 - 273.5, rowY, 1.25);
}

// Call it after the scene beneath and before the popup's contents, as it covers the whole screen.
// The window image is stretched to ww x wh whatever its own size.
void PopupBase(Screen& s, const std::string& window, double ww, double wh)
{
    s.Image("images/popup-Background.png", W / 2, H / 2, W, H);
    s.Image(window, W / 2, H / 2, ww, wh);
}

void Won(Screen& s)
{
    GameScene(s, false);
    PopupBase(s, "images/won_popup/won_popup_v2_bg.png", 567, 622);
    // The window is centred on the screen, so offsets from here are also offsets from its middle.
    // In this and the other match popups the heading starts 40 units below the window's top.
    const double cx = W / 2, cy = H / 2;
    s.Image("images/won_popup/won_popup_heading.png", cx, cy - 160.5, 357, 221);
    s.Text("YOUR TIME: 37.52s", cx, cy - 10, 42, pal::White);
    s.Image("images/HighScore.png", cx, cy + 50, 298, 45);
    s.Image("images/buttons/btn_playagain.png", cx, cy + 130, 236, 75, 75);
    // The row's centre is half the window height less 87.5, here 311 - 87.5 = 223.5, which leaves
    // 50 units below the buttons. Paused (192.5) and TimesUp (178.5) follow the same sum.
    s.Image("images/icons/google_leaderboard.png", cx - 132.5, cy + 223.5, 222, 75, 75);
    s.Image("images/icons/google_achievement.png", cx + 132.5, cy + 223.5, 222, 75, 75);
}

void Paused(Screen& s)
{
    GameScene(s, true);
    PopupBase(s, "images/resume_popup/resume_popup_bg.png", 567, 560);
    const double cx = W / 2, cy = H / 2;
    s.Image("images/resume_popup/resume_popup_heading.png", cx, cy - 155, 391, 170);
    s.Image("images/buttons/btn_resume.png", cx, cy, 236, 75, 75);
    s.Image("images/buttons/btn_playagain.png", cx, cy + 85, 236, 75, 75);
    s.Image("images/icons/iphone_leaderboard.png", cx - 132.5, cy + 192.5, 222, 75, 75);
    s.Image("images/icons/iphone_achievements.png", cx + 132.5, cy + 192.5, 222, 75, 75);
}

void Info(Screen& s)
{
    Menu(s);
    // 20 units stay free above and below, so top is 20. The window is stretched from its own 760 x
    // 1140 to 795 x 1383.
    const double wh = H - 40;
    PopupBase(s, "images/info_popup/Background.png", 795, wh);
    const double cx = W / 2, top = H / 2 - wh / 2;
    s.Image("images/info_popup/Heading.png", cx, top + 58 + 128, 785, 256);
    const double titleY = top + 58 + 256 + 20;
    s.Frame("HowToPlayText", cx, titleY, 1.25);
    // The slide is placed by its centre: its top is 50 below the title's centre and its height is
    // taken as 471 before scaling.
    s.Frame("Slide2", cx, titleY + 50 + 471 * 1.25 / 2, 1.25);
    // Five markers, 50 units apart after scaling. Index 1 is the active one, to agree with Slide2
    // above.
    for (int i = 0; i < 5; ++i)
        s.Frame(i == 1 ? "SliderActive" : "SliderInactive", cx + (-80 + 40 * i) * 1.25,
                titleY + 50 + 471 * 1.25 + 40, 1.25);
    s.Image("images/AdPopup/CloseButton.png", cx + 795 / 2.0 - 40, top + 40, 58, 58, 58);
}

void Tutorial(Screen& s)
{
    GameScene(s, false);
    PopupBase(s, "images/info_popup/Background.png", 700, 900);
    const double cx = W / 2, cy = H / 2;
    s.Frame("ExtremeModeHeading", cx, cy - 325);
    s.Frame("ExtremeMode-Msg1", cx, cy - 225);
    s.Frame("ExtremeMode-Msg2", cx, cy - 65);
    s.Frame("ExtremeMode-Msg3", cx, cy + 95);
    s.Frame("LetsPlay", cx, cy + 255);
    // 350 and 450 are half the window's size, so the button's centre is 40 units in from the top
    // right corner.
    s.Image("images/AdPopup/CloseButton.png", cx + 350 - 40, cy - 450 + 40, 58, 58, 58);
}

void Facebook(Screen& s)
{
    SettingsOpen(s);
    PopupBase(s, "images/facebook_popup/Background.png", 795, 1172);
    const double cx = W / 2, cy = H / 2;
    s.Image("images/facebook_popup/Heading.png", cx, cy - 280, 767, 451);
    s.Image("images/facebook_popup/Text.png", cx, cy + 106.5, 732, 242);
    // Painted after the text image, whose lowest 48.5 units it covers: the button starts at cy +
    // 179 and the text image ends at cy + 227.5.
    s.Image("images/facebook_popup/InviteFriendsButton.png", cx, cy + 247.5, 708, 137, 137);
    s.Image("images/facebook_popup/PostScoreButton.png", cx, cy + 404.5, 510, 130, 130);
    s.Image("images/AdPopup/CloseButton.png", cx + 795 / 2.0 - 40, cy - 586 + 40, 58, 58, 58);
}

void TimesUp(Screen& s)
{
    GameScene(s, false);
    PopupBase(s, "images/lost_popup/lost_popup_bg.png", 567, 532);
    const double cx = W / 2, cy = H / 2;
    s.Image("images/timeup_popup/time-up_lost_popup_heading.png", cx, cy - 148.5, 484, 155);
    s.Image("images/buttons/btn_playagain.png", cx, cy + 30, 236, 75, 75);
    s.Image("images/icons/google_leaderboard.png", cx - 132.5, cy + 178.5, 222, 75, 75);
    s.Image("images/icons/google_achievement.png", cx + 132.5, cy + 178.5, 222, 75, 75);
}

void Lost(Screen& s)
{
    GameScene(s, false);
    PopupBase(s, "images/lost_popup/lost_popup_v2_bg.png", 567, 622);
    const double cx = W / 2, cy = H / 2;
    // The window and heading have the same sizes as in Won, so the heading and the bottom row use
    // the same offsets.
    s.Image("images/lost_popup/lost_popup_heading.png", cx, cy - 160.5, 357, 221);
    s.Text("TIME: 52.1s", cx, cy + 10, 33, pal::White);
    s.Image("images/buttons/btn_playagain.png", cx, cy + 100, 236, 75, 75);
    s.Image("images/icons/iphone_leaderboard.png", cx - 132.5, cy + 223.5, 222, 75, 75);
    s.Image("images/icons/iphone_achievements.png", cx + 132.5, cy + 223.5, 222, 75, 75);
}
} // namespace

void WritePreviews(const std::filesystem::path& assetRoot, const std::filesystem::path& outDir)
{
    // One instance serves all the scenes, so an image used by several is decoded once. A missing
    // image or frame throws, and previews written up to then stay on disk.
    Assets assets(assetRoot);
    std::filesystem::create_directories(outDir);
    // Wrapped in a lambda because GameScene takes a second argument, while Compose calls its
    // function with the screen alone.
    Compose(assets, outDir / "preview-game.png", [](Screen& s) { GameScene(s, true); });
    Compose(assets, outDir / "preview-menu.png", Menu);
    Compose(assets, outDir / "preview-settings.png", SettingsOpen);
    Compose(assets, outDir / "preview-won.png", Won);
    Compose(assets, outDir / "preview-lost.png", Lost);
    Compose(assets, outDir / "preview-paused.png", Paused);
    Compose(assets, outDir / "preview-timesup.png", TimesUp);
    Compose(assets, outDir / "preview-info.png", Info);
    Compose(assets, outDir / "preview-tutorial.png", Tutorial);
    Compose(assets, outDir / "preview-facebook.png", Facebook);
}
} // namespace assetgen
