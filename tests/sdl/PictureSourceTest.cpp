// The picture bank paints a missing picture when it is first asked for (the window's start-up
// installs art::PaintPicture as the source).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/Art.h"
#include "art/ArtNames.h"
#include "platform/render/Picture.h"

namespace velmora {
namespace {

Picture Named(const std::string& name) {
    Picture p;
    p.name = name;
    p.w = p.h = 1;
    p.px = {MakeRgba(1, 2, 3)};
    return p;
}

class BankSource : public ::testing::Test {
  protected:
    void TearDown() override { PictureBank::Get().SetSource(nullptr); }
    std::vector<std::string> asked;
};

TEST_F(BankSource, MissingPictureIsPaintedOnFirstUseAndOnlyOnce) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource([this](PictureBank& b, std::string_view name) {
        asked.emplace_back(name);
        if (name == "src_a") {
            b.Add(Named("src_a"));
            b.Add(Named("src_b"));  // a painter makes its whole group
        }
    });
    int a = bank.Id("src_a");
    ASSERT_GE(a, 0);
    EXPECT_EQ(bank.Id("src_a"), a);
    EXPECT_GE(bank.Id("src_b"), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"src_a"});
}

TEST_F(BankSource, NameNoPainterKnowsIsAskedForOnce) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource([this](PictureBank&, std::string_view name) { asked.emplace_back(name); });
    EXPECT_EQ(bank.Id("src_nowhere"), -1);
    EXPECT_EQ(bank.Id("src_nowhere"), -1);
    EXPECT_EQ(asked.size(), 1u);
    // Added later by other means, it is found.
    int id = bank.Add(Named("src_nowhere"));
    EXPECT_EQ(bank.Id("src_nowhere"), id);
}

TEST_F(BankSource, SourceThatLooksNamesUpDoesNotRecurse) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource([this](PictureBank& b, std::string_view name) {
        asked.emplace_back(name);
        if (b.Id("src_c") < 0) b.Add(Named("src_c"));  // "already painted?" asks the bank again
    });
    EXPECT_GE(bank.Id("src_c"), 0);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BankSource, GivenBackPictureKeepsItsIdAndIsPaintedAgainWhenNextAskedFor) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource([this](PictureBank& b, std::string_view name) {
        asked.emplace_back(name);
        if (name == "src_r") b.Add(Named("src_r"));
    });
    int id = bank.Id("src_r");
    ASSERT_GE(id, 0);
    int revision = bank.Revision(id);
    bank.Release(id);
    EXPECT_TRUE(bank.Released(id));
    EXPECT_GT(bank.Revision(id), revision);  // a backend's copy of the old pixels goes
    EXPECT_EQ(bank.Held("src_r"), id);
    EXPECT_EQ(asked.size(), 1u);
    // Read by id (a backend drawing it) or by name (a scene built again): painted once more.
    const Picture* p = bank.At(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->px, std::vector<Rgba>{MakeRgba(1, 2, 3)});
    EXPECT_FALSE(bank.Released(id));
    EXPECT_EQ(bank.Id("src_r"), id);
    EXPECT_EQ(asked.size(), 2u);
    bank.Release(id);
    EXPECT_EQ(bank.Id("src_r"), id);
    EXPECT_EQ(bank.Find("src_r")->px.size(), 1u);
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(BankSource, GivenBackArtIsPaintedAgainAloneAndTheSame) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource([](PictureBank& b, std::string_view name) { art::PaintPicture(b, name); });
    namespace n = art::names;
    int splash = bank.Id(n::kSplash), logo = bank.Id(n::kLogo);  // one group
    ASSERT_GE(splash, 0);
    ASSERT_GE(logo, 0);
    const std::vector<Rgba> before = bank.At(splash)->px;
    const Rgba* logoPixels = bank.At(logo)->px.data();
    const int logoRevision = bank.Revision(logo);
    bank.Release(splash);
    EXPECT_TRUE(bank.At(splash)->px == before);
    // The group's other pictures are not replaced: whoever reads them is not disturbed.
    EXPECT_EQ(bank.At(logo)->px.data(), logoPixels);
    EXPECT_EQ(bank.Revision(logo), logoRevision);
}

TEST_F(BankSource, WithoutASourceNothingIsGivenBack) {
    PictureBank& bank = PictureBank::Get();
    int id = bank.Add(Named("src_kept"));
    bank.Release(id);
    EXPECT_FALSE(bank.Released(id));
    EXPECT_EQ(bank.At(id)->px.size(), 1u);
}

TEST_F(BankSource, WithoutASourceMissingStaysMissing) {
    EXPECT_EQ(PictureBank::Get().Id("src_never"), -1);
    EXPECT_EQ(PictureBank::Get().Find("src_never"), nullptr);
}

}  // namespace
}  // namespace velmora
