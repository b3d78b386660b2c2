#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

#include "engine/display/DisplayTestSupport.h"

namespace engine::test
{
namespace
{
class RendererTest : public DisplayTest
{
  protected:
    // 400 x 600 pixels: an 800 x 1200 content area at half a pixel per unit.
    void SetUp() override
    {
        DisplayTest::SetUp();
        MakeEngine(400, 600);
    }
    std::unique_ptr<Picture> Shot()
    {
        const auto file = AssetDir() / "shot.png";
        std::string error;
        EXPECT_TRUE(Eng().Screenshot(file, &error)) << error;
        auto p = std::make_unique<Picture>(file);
        EXPECT_TRUE(p->Ok());
        return p;
    }
};

TEST_F(RendererTest, DrawsRectanglesInContentUnitsTopMostLast)
{
    Rect* a = Root().New<Rect>(200, 200);
    a->SetFillColor(255, 0, 0);
    a->SetPosition(200, 200);
    Rect* b = Root().New<Rect>(200, 200);
    b->SetFillColor(0, 0, 255);
    b->SetPosition(300, 300);
    auto p = Shot();
    ASSERT_EQ(p->Width(), 400);
    ASSERT_EQ(p->Height(), 600);
    EXPECT_TRUE(Near(p->At(60, 60), Color{255, 0, 0, 255})) << p->At(60, 60);
    EXPECT_TRUE(Near(p->At(140, 140), Color{0, 0, 255, 255})) << p->At(140, 140);
    EXPECT_TRUE(Near(p->At(300, 500), Color{0, 0, 0, 255})) << p->At(300, 500);
}
} // namespace
} // namespace engine::test
