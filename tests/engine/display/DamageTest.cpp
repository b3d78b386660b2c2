#include "engine/display/DamageRegion.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

#include "engine/display/DisplayTestSupport.h"

namespace engine::test
{
namespace
{
bool Covers(const Bounds& outer, const Bounds& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top &&
           outer.left + outer.width >= inner.left + inner.width &&
           outer.top + outer.height >= inner.top + inner.height;
}

bool AnyCovers(const std::vector<Bounds>& rects, const Bounds& b)
{
    for (const Bounds& r : rects)
        if (Covers(r, b))
            return true;
    return false;
}

double TotalArea(const std::vector<Bounds>& rects)
{
    double a = 0;
    for (const Bounds& r : rects)
        a += r.width * r.height;
    return a;
}

TEST(DamageRegionTest, JoinsWhatOverlapsKeepsFarAreasApartAndClipsToTheScreen)
{
    const Bounds screen{0, 0, 800, 1400};
    DamageRegion region;
    EXPECT_TRUE(region.Rects(screen).empty());
    region.Add(Bounds{10, 10, 40, 40});
    region.Add(Bounds{30, 30, 40, 40}); // overlaps the first
    region.Add(Bounds{600, 1200, 40, 40});
    region.Add(Bounds{-100, 500, 150, 20}); // partly off screen
    region.Add(Bounds{5, 5, 0, 10});        // empty: ignored
    const auto rects = region.Rects(screen);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_TRUE(AnyCovers(rects, Bounds{10, 10, 60, 60}));
    EXPECT_TRUE(AnyCovers(rects, Bounds{600, 1200, 40, 40}));
    EXPECT_TRUE(AnyCovers(rects, Bounds{0, 500, 50, 20}));
    for (const Bounds& r : rects)
        EXPECT_TRUE(Covers(screen, r));
    // Far apart, the two corners are not drawn as the whole screen between them.
    EXPECT_LT(TotalArea(rects), 0.01 * screen.width * screen.height);

    // Many small areas end as at most MAX_RECTS, still covering every one.
    DamageRegion many;
    std::vector<Bounds> added;
    for (int i = 0; i < 40; ++i)
    {
        added.push_back(Bounds{double(i % 5) * 150, double(i / 5) * 170, 20, 20});
        many.Add(added.back());
    }
    const auto joined = many.Rects(screen);
    EXPECT_LE(joined.size(), DamageRegion::MAX_RECTS);
    for (const Bounds& b : added)
        EXPECT_TRUE(AnyCovers(joined, b));
}

class DamageTest : public DisplayTest
{
  protected:
    std::vector<Bounds> Collect()
    {
        DamageRegion region;
        DisplayObject::CollectDamage(*Root().Parent(), region);
        return region.Rects(Bounds{0, 0, 800, 1420});
    }
};

TEST_F(DamageTest, AChangeDamagesTheOldAndTheNewAreaAndNothingElse)
{
    Rect* a = Root().New<Rect>(100, 100);
    a->SetPosition(100, 100); // 50..150
    Group* far = Root().New<Group>();
    far->SetPosition(600, 1200);
    Rect* b = far->New<Rect>(50, 50);
    b->SetScale(2, 2); // 550..650 x 1150..1250 through the group
    auto first = Collect();
    EXPECT_TRUE(AnyCovers(first, Bounds{50, 50, 100, 100}));
    EXPECT_TRUE(AnyCovers(first, Bounds{550, 1150, 100, 100}));
    EXPECT_TRUE(Collect().empty()) << "nothing changed since";

    // Setting a value an object has already is no change.
    a->SetPosition(100, 100);
    b->SetFillColor(255, 255, 255);
    EXPECT_TRUE(Collect().empty());

    a->SetX(400); // 350..450
    auto moved = Collect();
    EXPECT_TRUE(AnyCovers(moved, Bounds{50, 50, 100, 100}));
    EXPECT_TRUE(AnyCovers(moved, Bounds{350, 50, 100, 100}));
    for (const Bounds& r : moved)
        EXPECT_LT(r.top + r.height, 1000) << "the far object did not change";
    // Two objects a few hundred units apart are two areas, not the rectangle around them.
    EXPECT_LT(TotalArea(moved), 2 * 110 * 110);

    // Moving a group moves what it holds: old and new areas through both transforms.
    far->SetY(1300);
    auto group = Collect();
    EXPECT_TRUE(AnyCovers(group, Bounds{550, 1150, 100, 100}));
    EXPECT_TRUE(AnyCovers(group, Bounds{550, 1250, 100, 100}));
    EXPECT_FALSE(AnyCovers(group, Bounds{350, 50, 100, 100}));

    // Hidden, removed and added objects damage what they covered or now cover.
    a->SetVisible(false);
    EXPECT_TRUE(AnyCovers(Collect(), Bounds{350, 50, 100, 100}));
    a->SetVisible(true);
    EXPECT_TRUE(AnyCovers(Collect(), Bounds{350, 50, 100, 100}));
    far->RemoveSelf();
    EXPECT_TRUE(AnyCovers(Collect(), Bounds{550, 1250, 100, 100}));
    Rect* c = Root().New<Rect>(20, 20);
    c->SetPosition(700, 700);
    auto added = Collect();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(Covers(added[0], Bounds{690, 690, 20, 20}));
    EXPECT_LT(added[0].width, 40);
}

TEST_F(DamageTest, AClippingContainerBoundsTheDamageOfWhatItHolds)
{
    Container* clip = Root().New<Container>(200, 200);
    clip->SetPosition(400, 400); // 300..500
    Rect* wide = clip->New<Rect>(2000, 50);
    Collect();
    wide->SetFillColor(10, 20, 30);
    auto damage = Collect();
    ASSERT_FALSE(damage.empty());
    for (const Bounds& r : damage)
        EXPECT_TRUE(Covers(Bounds{299, 299, 202, 202}, r)) << r.left << "," << r.top << " " << r.width;
}
} // namespace
} // namespace engine::test
