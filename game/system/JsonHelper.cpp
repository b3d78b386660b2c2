#include "game/system/JsonHelper.h"

#include "engine/core/Engine.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace game
{
QUILLO_SINGLETON_IMPL(JsonHelper)

namespace
{
// The file format writes an empty map below the top level as an empty array (readers take
// both for the same empty record). The top level stays an object so the file always
// decodes to one.
nlohmann::json Encodable(const nlohmann::json& value, bool topLevel)
{
    if (value.is_object())
    {
        if (value.empty() && !topLevel)
            return nlohmann::json::array();
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            if (topLevel && it.value().is_null())
                continue;
            out[it.key()] = Encodable(it.value(), false);
        }
        return out;
    }
    if (value.is_array())
    {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value)
            out.push_back(Encodable(element, false));
        return out;
    }
    return value;
}

bool WriteAll(int fd, const std::string& text)
{
    const char* at = text.data();
    size_t left = text.size();
    while (left > 0)
    {
        ssize_t written = ::write(fd, at, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Failing here does not undo the save, so it is not an error.
void SyncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

void DataObject::Save()
{
    if (!JsonHelper::IsLoaded())
        JsonHelper::Load();
    JsonHelper::Get().Save(Data, File);
}

DataObject JsonHelper::Load(const std::string& file)
{
    DataObject object;
    object.File = file;

    std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return object;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return object;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return object;
    in.close();

    nlohmann::json decoded = nlohmann::json::parse(text, nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object())
    {
        // The next save would replace the file, so keep what the player had first.
        std::string copy = KeepDamagedCopy(file);
        std::cerr << "quillomat: " << file << " is not a JSON object; starting from empty data"
                  << (copy.empty() ? " (could not copy it aside)"
                                   : " (the damaged file is kept as " + copy + ")")
                  << std::endl;
        return object;
    }
    object.Data = std::move(decoded);
    return object;
}

bool JsonHelper::Save(const nlohmann::json& data, const std::string& file)
{
    std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return false;
    // Texts from outside (a game-network alias) may not be valid UTF-8; replacing the bad
    // bytes keeps the save from throwing.
    std::string text = Encodable(data.is_object() ? data : nlohmann::json::object(), true)
                           .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    // Same folder as the target, so the rename below never crosses file systems.
    std::filesystem::path temp = path;
    temp += ".tmp";
    // A temporary file left by a crash is stale; O_EXCL then makes sure the write goes into a
    // new regular file and never through a link planted under that name.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

std::string JsonHelper::KeepDamagedCopy(const std::string& file)
{
    std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return "";
    for (int n = 1; n <= 1000; ++n)
    {
        std::string name = file + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        std::filesystem::path target = engine::Current().GetFiles().Document(name);
        std::error_code error;
        if (std::filesystem::exists(target, error) || std::filesystem::is_symlink(target, error))
            continue;
        // copy_options::none refuses to overwrite, so a copy made meanwhile is never lost.
        if (std::filesystem::copy_file(path, target, std::filesystem::copy_options::none, error))
            return name;
        if (error != std::errc::file_exists)
            return "";
    }
    return "";
}
} // namespace game
