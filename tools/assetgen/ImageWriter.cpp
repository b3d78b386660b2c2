/*
 * Turns draw functions into image files and records which texts were drawn into them.
 * WriteImageAsset renders an asset at scale 1 and again at scale 2, and WriteImageFile picks PNG
 * or JPEG from the extension. Text marks come from the scale 1 pass and are gathered by path in a
 * map that threads share under one mutex. WriteTextMarks dumps what that map holds at the moment
 * of the call, so it belongs after the last asset has been written.
 */
#include "ImageWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <jpeglib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

namespace assetgen
{
Surface::Surface(int width, int height)
    : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
{
    // cairo returns a surface object even when creation fails, so the error shows in its status
    // and not as a null pointer.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " surface");
}

Surface::~Surface()
{
    cairo_surface_destroy(mSurface);
}

int Surface::Width() const
{
    return cairo_image_surface_get_width(mSurface);
}
int Surface::Height() const
{
    return cairo_image_surface_get_height(mSurface);
}

std::string HdPath(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, so "a.b/corner" becomes "a.b/corner-HD".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "-HD";
    return path.substr(0, dot) + "-HD" + path.substr(dot);
}

std::unique_ptr<Surface> Render(const DrawFn& draw, int width, int height, double scale)
{
    auto surface =
        std::make_unique<Surface>(static_cast<int>(width * scale), static_cast<int>(height * scale));
    {
        Canvas canvas(surface->Get(), scale, 0, 0, width, height);
        draw(canvas);
    }
    // The inner scope has ended the canvas by now. The flush completes pending drawing, which
    // WriteJpeg relies on because it reads the pixels directly.
    cairo_surface_flush(surface->Get());
    return surface;
}

namespace
{
void WriteJpeg(const Surface& surface, const std::filesystem::path& file)
{
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(surface.Width());
    info.image_height = static_cast<JDIMENSION>(surface.Height());
    // jpeg_set_defaults reads the input colour space, so these fields come before it; the quality
    // comes after it, as the defaults would overwrite it.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    const unsigned char* data = cairo_image_surface_get_data(surface.Get());
    const int stride = cairo_image_surface_get_stride(surface.Get());
    std::vector<unsigned char> row(static_cast<size_t>(surface.Width()) * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height)
    {
        // cairo stores premultiplied native-endian ARGB; over black, premultiplied is the colour.
        const auto* px =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(info.next_scanline) * stride);
        for (int x = 0; x < surface.Width(); ++x)
        {
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<unsigned char>((px[x] >> 16) & 0xff);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>((px[x] >> 8) & 0xff);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(px[x] & 0xff);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Buffered data may reach the disk only on closing, so a full disk can first show up here.
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + file.string());
}
} // namespace

void WriteImageFile(const Surface& surface, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    if (file.extension() == ".jpg")
    {
        WriteJpeg(surface, file);
        return;
    }
    if (cairo_surface_write_to_png(surface.Get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

void WriteImageAsset(const ImageAsset& asset, const std::filesystem::path& root)
{
    for (const double scale : {1.0, 2.0})
    {
        std::vector<TextMark> marks;
        std::optional<TextLog> log;
        // Only the scale 1 pass is logged, so a text isn't noted a second time for the HD copy.
        // The log is closed before marks is moved away.
        if (scale == 1.0)
            log.emplace(marks);
        const auto surface = Render(asset.draw, asset.width, asset.height, scale);
        log.reset();
        WriteImageFile(*surface, root / (scale == 1.0 ? asset.path : HdPath(asset.path)));
        if (scale == 1.0)
            NoteTexts(asset.path, asset.width, asset.height, std::move(marks));
    }
}

namespace
{
struct NotedFile
{
    double width = 0, height = 0;
    std::vector<TextMark> marks;
};
std::mutex gNotedMutex;
std::map<std::string, NotedFile> gNoted;

nlohmann::json BoxJson(const Box& b)
{
    auto r = [](double v) { return std::round(v * 100) / 100; };
    return {r(b.x), r(b.y), r(b.w), r(b.h)};
}
} // namespace

void NoteTexts(const std::string& path, double width, double height, std::vector<TextMark> marks)
{
    const std::lock_guard lock(gNotedMutex);
    // Noting the same path again replaces its earlier entry.
    gNoted[path] = NotedFile{width, height, std::move(marks)};
}

void WriteTextMarks(const std::filesystem::path& file)
{
    // Starts as an object so that with nothing noted the file holds {} and not null.
    nlohmann::json all = nlohmann::json::object();
    {
        const std::lock_guard lock(gNotedMutex);
        for (const auto& [path, noted] : gNoted)
        {
            nlohmann::json texts = nlohmann::json::array();
            // The JSON library turns a list of pairs that each start with a string into an object,
            // and other lists into arrays.
            for (const TextMark& m : noted.marks)
                texts.push_back({{"text", m.text},
                                 {"size", std::round(m.size * 100) / 100},
                                 {"ink", BoxJson(m.ink)},
                                 {"within", m.within ? BoxJson(*m.within) : nlohmann::json(nullptr)}});
            all[path] = {{"size", {noted.width, noted.height}}, {"texts", std::move(texts)}};
        }
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << all.dump(1) << "\n";
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}
} // namespace assetgen
