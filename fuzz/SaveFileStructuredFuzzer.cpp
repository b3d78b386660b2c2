// The save file again, written by a generator that reads the fuzzer's bytes as choices: the
// text is valid JSON (or nearly: odd bytes inside strings) with the game's own keys, extreme
// numbers, deep nesting and odd strings, which plain byte mutation rarely puts together.
#include "FuzzSupport.h"
#include "SaveFileChecks.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace
{
// The inner names of Stats are listed beside the top-level keys. Keys are picked freely at each
// depth, so a name may land where CheckSaveFile looks for it or at the wrong level.
const char* const KEYS[] = {"Stats",
                            "WinsEasy",
                            "WinsHard",
                            "WinsExtreme",
                            "BestTimeEasy",
                            "BestTimeHard",
                            "BestTimeExtreme",
                            "Achievements",
                            "LastRun",
                            "ContinousPlaying",
                            "CheckRunEnabled",
                            "GameCenterConnected",
                            "PlayerName",
                            "FacebookInvites",
                            "FacebookInvitesComplete",
                            "ExtremeModeTut",
                            "EnableMusic",
                            "EnableSFX",
                            "Easy",
                            "Hard",
                            "Extreme",
                            "Wins",
                            "Lost",
                            "Unknown"};

// Kept as text, so forms that no C++ number holds can reach the decoder: 1E400 is beyond a double,
// and 2147483648 is one past the largest signed 32-bit integer.
const char* const NUMBERS[] = {"0",
                               "-0",
                               "1",
                               "-1",
                               "2147483647",
                               "2147483648",
                               "-2147483648",
                               "-2147483649",
                               "4294967295",
                               "9223372036854775807",
                               "9223372036854775808",
                               "18446744073709551615",
                               "18446744073709551616",
                               "1e18",
                               "1e308",
                               "-1e308",
                               "1.7976931348623157e308",
                               "5e-324",
                               "1.5",
                               "-0.0",
                               "23444.5",
                               "1E400",
                               "366",
                               "99999999999999999999999999999"};

const char* const STRINGS[] = {"",
                               "Quill",
                               "\\u0000",
                               "\\ud800",
                               "\\udc00",
                               "\\ud83d\\ude00",
                               "\xFF",
                               "\xC0\xAF",
                               "\xED\xA0\x80",
                               "\xF4\x90\x80\x80",
                               "\\\"",
                               "\\\\",
                               "\\ud800\\u0041",
                               "e\xCC\x81",
                               "\xE2\x82",
                               "12345678901234567890"};

// Value and Object call each other, and each choice is drawn from the provider, so the same bytes
// give the same text. A spent provider returns the lowest choice, which makes a value "0" and an
// object "{}", so the recursion ends.
class Generator
{
  public:
    explicit Generator(FuzzedDataProvider& in) : mIn(in) {}

    // The depth of 200 bounds the recursion: from there on the chain step is skipped, an object
    // becomes "{}" and an array stays empty. The chain step needs two true bools in a row, so it
    // is taken about one time in four.
    std::string Value(int depth)
    {
        // Deep nesting mostly along one chain, so a small input reaches past the limit.
        if (depth < 200 && mIn.ConsumeBool() && mIn.ConsumeBool())
            return mIn.ConsumeBool() ? "[" + Value(depth + 1) + "]" : "{\"k\":" + Value(depth + 1) + "}";
        switch (mIn.ConsumeIntegralInRange(0, 7))
        {
        case 0:
            return mIn.PickValueInArray(NUMBERS);
        case 1:
            return std::to_string(mIn.ConsumeIntegral<int64_t>());
        case 2:
            return "\"" + String() + "\"";
        case 3:
            return mIn.ConsumeBool() ? "true" : "false";
        case 4:
            return "null";
        case 5:
            return depth < 200 ? Object(depth + 1) : "{}";
        case 6:
        {
            std::string out = "[";
            const int n = mIn.ConsumeIntegralInRange(0, 4);
            // The comma goes before each element except the first, so none trails. At the depth
            // limit n is still drawn, but nothing is added.
            for (int i = 0; i < n && depth < 200; ++i)
                out += (i ? "," : "") + Value(depth + 1);
            return out + "]";
        }
        default:
            // std::to_string writes plain decimals with six places, so a huge double becomes
            // hundreds of digits and a tiny one 0.000000. The provider gives finite values here,
            // so the text stays a JSON number.
            return std::to_string(mIn.ConsumeFloatingPoint<double>());
        }
    }

    std::string Object(int depth)
    {
        std::string out = "{";
        const int n = mIn.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < n; ++i)
        {
            // The same key can come up twice in one object, and a key built by String may be
            // empty.
            const std::string key = mIn.ConsumeBool() ? std::string(mIn.PickValueInArray(KEYS)) : String();
            // The inner parentheses build a std::string first; without them two character pointers
            // would be added, which does not compile. A second member may add ,"Wins":1 to the
            // text.
            out += (i ? "," : "") + ("\"" + key + "\":") + Value(depth);
        }
        return out + "}";
    }

  private:
    // Joins up to three pieces without escaping them. This keeps the quotes balanced because a
    // quote or backslash in STRINGS already carries its own backslash; a new piece must do the
    // same.
    std::string String()
    {
        std::string out;
        const int parts = mIn.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < parts; ++i)
            out += mIn.PickValueInArray(STRINGS);
        return out;
    }

    // Held by reference, so the provider must outlive the generator.
    FuzzedDataProvider& mIn;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-save-structured");
    FuzzedDataProvider in(data, size);
    Generator generator(in);
    // Starting from Object makes the top level an object each time, so the variety goes into its
    // members.
    const std::string text = generator.Object(1);
    fuzzsupport::Clear(docs);
    fuzzsupport::WriteFile(docs / game::GameDataHelper::DATAFILE,
                           reinterpret_cast<const uint8_t*>(text.data()), text.size());
    fuzzsupport::Engine engine(docs);
    fuzzsupport::CheckSaveFile(docs);
    return 0;
}
