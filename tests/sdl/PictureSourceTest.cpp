// The picture bank paints a missing picture when it is first asked for (the window's start-up
// installs art::PaintPicture as the source).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(BankSource, WithoutASourceMissingStaysMissing) {
    EXPECT_EQ(PictureBank::Get().Id("src_never"), -1);
    EXPECT_EQ(PictureBank::Get().Find("src_never"), nullptr);
}

}  // namespace
}  // namespace velmora
