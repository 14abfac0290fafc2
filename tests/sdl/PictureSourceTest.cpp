// The picture bank paints a missing picture when it is first asked for (the window's start-up
// installs art::PaintPicture as the source).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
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

// A scene's given-back pictures painted again side by side: the same pixels as before, each
// painted once, and nothing that was still held (or never painted) touched.
TEST_F(BankSource, GivenBackArtIsPaintedAgainTogetherAndTheSame) {
    PictureBank bank;
    int painted = 0;
    bank.SetSource([&painted](PictureBank& b, std::string_view name) {
        ++painted;
        art::PaintPicture(b, name);
    });
    namespace n = art::names;
    const int backdrop = bank.Id(n::kBgLoading), card = bank.Id(n::kPopup);
    const int panel = bank.Id(n::kPanel), logo = bank.Id(n::kLogo);
    ASSERT_TRUE(backdrop >= 0 && card >= 0 && panel >= 0 && logo >= 0);
    const std::vector<Rgba> backdropBefore = bank.At(backdrop)->px, cardBefore = bank.At(card)->px;
    const Rgba* panelPixels = bank.At(panel)->px.data();
    const int panelRevision = bank.Revision(panel), logoRevision = bank.Revision(logo);
    const int count = bank.Count();
    bank.Release(backdrop);
    bank.Release(card);
    const int cardRevision = bank.Revision(card);
    painted = 0;
    art::PaintAgainTogether(bank, {n::kBgLoading, n::kPopup, n::kLogo, n::kJewel[0]});
    EXPECT_EQ(painted, 0);  // not through the source, one group after the other
    EXPECT_FALSE(bank.Released(backdrop));
    EXPECT_FALSE(bank.Released(card));
    EXPECT_GT(bank.Revision(card), cardRevision);
    EXPECT_TRUE(bank.At(backdrop)->px == backdropBefore);
    EXPECT_TRUE(bank.At(card)->px == cardBefore);
    // The level card is painted alone: the big panel beside it in the art is not replaced.
    EXPECT_EQ(bank.At(panel)->px.data(), panelPixels);
    EXPECT_EQ(bank.Revision(panel), panelRevision);
    EXPECT_EQ(bank.Revision(logo), logoRevision);
    EXPECT_EQ(bank.Count(), count);  // the jewel, never painted, is left to its first use
    EXPECT_EQ(bank.Held(n::kJewel[0]), -1);
    // Nothing given back: nothing painted.
    const int again = bank.Revision(card);
    art::PaintAgainTogether(bank, {n::kBgLoading, n::kPopup});
    EXPECT_EQ(bank.Revision(card), again);
    EXPECT_EQ(painted, 0);
}

Picture Sized(const std::string& name, int w, int h) {
    Picture p = Named(name);
    p.w = w;
    p.h = h;
    p.px.assign(size_t(w) * size_t(h), MakeRgba(4, 5, 6));
    return p;
}

TEST_F(BankSource, PictureAddedForLaterIsPaintedOnItsFirstReadAndAgainAfterItIsGivenBack) {
    PictureBank& bank = PictureBank::Get();  // no source: the picture's own painter paints
    int painted = 0;
    auto paint = [&painted] {
        ++painted;
        return Sized("ignored: the bank keeps the name it was given", 8, 4);
    };
    const int id = bank.AddLater("later_a", paint);
    ASSERT_GE(id, 0);
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(bank.Released(id));
    EXPECT_EQ(bank.Held("later_a"), id);
    EXPECT_EQ(painted, 0);  // holding it is not reading it
    const Picture* p = bank.At(id);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(p->name, "later_a");
    EXPECT_EQ(p->px.size(), size_t(8 * 4));
    EXPECT_EQ(bank.Id("later_a"), id);
    bank.At(id);
    EXPECT_EQ(painted, 1);
    // Asked for again: the same id and the picture as it is.
    EXPECT_EQ(bank.AddLater("later_a", paint), id);
    EXPECT_EQ(painted, 1);
    const int revision = bank.Revision(id);
    bank.Release(id);
    EXPECT_TRUE(bank.Released(id));
    EXPECT_GT(bank.Revision(id), revision);
    EXPECT_EQ(bank.Id("later_a"), id);  // a look-up by name paints too
    EXPECT_EQ(painted, 2);
    // Given back by the idle rule like the source's own pictures.
    bank.SetClock(500000);
    bank.At(id);
    bank.SetClock(600000);
    bank.ReleaseUnread(500001, 3000, 8 * 4 * sizeof(Rgba));
    EXPECT_TRUE(bank.Released(id));
    EXPECT_EQ(bank.At(id)->px.size(), size_t(8 * 4));
    EXPECT_EQ(painted, 3);
}

// Given back by ReleaseUnread, counted over the whole bank (earlier tests' pictures included).
int ReleaseCounted(PictureBank& bank, std::uint64_t since, std::uint64_t idleMs, size_t minBytes) {
    auto released = [&bank] {
        int n = 0;
        for (int id = 0; id < bank.Count(); ++id) n += bank.Released(id);
        return n;
    };
    const int before = released();
    const int n = bank.ReleaseUnread(since, idleMs, minBytes);
    EXPECT_EQ(n, released() - before);
    return n;
}

TEST_F(BankSource, GivesBackOnlyBigPaintedPicturesUnreadInThisSceneAndForAWhile) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource([this](PictureBank& b, std::string_view name) {
        asked.emplace_back(name);
        if (name == "idle_big" || name == "idle_read" || name == "idle_shown")
            b.Add(Sized(std::string(name), 64, 64));
        if (name == "idle_small") b.Add(Sized("idle_small", 4, 4));
    });
    // Painted while a scene is built: looked up (Id) but not necessarily drawn.
    bank.SetClock(100000);
    const int big = bank.Id("idle_big"), read = bank.Id("idle_read");
    const int small = bank.Id("idle_small"), shown = bank.Id("idle_shown");
    // Downloaded, not painted: nothing could make it again.
    const int fetched = bank.Add(Sized("idle_fetched", 64, 64));
    ASSERT_GE(big, 0);
    ASSERT_GE(read, 0);
    ASSERT_GE(small, 0);
    ASSERT_GE(shown, 0);
    const std::uint64_t scene = 100001;  // the scene shows from here on
    const size_t minBytes = 64 * 64 * sizeof(Rgba);

    bank.SetClock(100002);
    EXPECT_NE(bank.At(shown), nullptr);  // drawn once in this scene: it stays while it lasts
    bank.SetClock(102999);
    ReleaseCounted(bank, scene, 3000, minBytes);
    EXPECT_FALSE(bank.Released(big));       // not unread for 3 s yet
    EXPECT_EQ(bank.Id("idle_read"), read);  // a look-up by name is not a read of the pixels
    EXPECT_NE(bank.At(read), nullptr);      // drawn by this scene's last frame...
    const std::uint64_t next = 103000;      // ...and the next scene shows from here on
    bank.SetClock(103000);
    EXPECT_GE(ReleaseCounted(bank, scene, 3000, minBytes), 1);
    EXPECT_TRUE(bank.Released(big));
    EXPECT_FALSE(bank.Released(read));
    EXPECT_FALSE(bank.Released(shown));
    EXPECT_FALSE(bank.Released(small));  // too small to be worth painting again
    EXPECT_FALSE(bank.Released(fetched));
    bank.SetClock(200000);
    ReleaseCounted(bank, next, 3000, minBytes);  // the next scene drew neither of them
    EXPECT_TRUE(bank.Released(read));
    EXPECT_TRUE(bank.Released(shown));
    ReleaseCounted(bank, next, 0, 0);  // the small one too, given no size limit
    EXPECT_TRUE(bank.Released(small));
    EXPECT_FALSE(bank.Released(fetched));
    EXPECT_EQ(bank.At(fetched)->px.size(), size_t(64 * 64));

    // Shown again: painted again, under the same id, and read in that scene.
    asked.clear();
    bank.SetClock(300000);
    ASSERT_NE(bank.At(big), nullptr);
    EXPECT_EQ(bank.At(big)->px.size(), size_t(64 * 64));
    EXPECT_EQ(bank.Id("idle_big"), big);
    EXPECT_EQ(asked, std::vector<std::string>{"idle_big"});
    bank.SetClock(900000);
    ReleaseCounted(bank, 299999, 3000, minBytes);
    EXPECT_FALSE(bank.Released(big));
    ReleaseCounted(bank, 300001, 3000, minBytes);
    EXPECT_TRUE(bank.Released(big));
}

TEST_F(BankSource, WhatTheSourceMakesIsGivenBackWhoeverAddedIt) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource(
        [this](PictureBank& b, std::string_view name) {
            asked.emplace_back(name);
            if (name == "makes_ahead") b.Add(Sized("makes_ahead", 64, 64));
        },
        [](std::string_view name) { return name == "makes_ahead"; });
    bank.SetClock(400000);
    // Painted ahead on a worker and moved in by the scene, not asked of the source.
    const int ahead = bank.Add(Sized("makes_ahead", 64, 64));
    const int fetched = bank.Add(Sized("makes_fetched", 64, 64));
    bank.SetClock(500000);
    ReleaseCounted(bank, 400001, 3000, 0);
    EXPECT_TRUE(bank.Released(ahead));
    EXPECT_FALSE(bank.Released(fetched));
    EXPECT_EQ(bank.At(ahead)->px.size(), size_t(64 * 64));
    EXPECT_EQ(asked, std::vector<std::string>{"makes_ahead"});
}

TEST_F(BankSource, EveryPictureGivenBackIsPaintedAgainTheSame) {
    PictureBank& bank = PictureBank::Get();
    bank.SetSource([](PictureBank& b, std::string_view name) { art::PaintPicture(b, name); },
                   art::Paints);
    bank.SetClock(200000);
    std::vector<std::pair<int, std::vector<Rgba>>> before;
    for (std::string_view name : art::AllPictureNames()) {
        const int id = bank.Id(name);
        ASSERT_GE(id, 0) << name;
        before.emplace_back(id, bank.At(id)->px);
    }
    bank.SetClock(200001);
    ReleaseCounted(bank, 200001, 0, 0);
    for (const auto& [id, px] : before) EXPECT_TRUE(bank.Released(id)) << id;
    // Read in any order: the first read of a group paints all of its pictures again.
    for (const auto& [id, px] : before) {
        const Picture* p = bank.At(id);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(bank.Released(id)) << p->name;
        EXPECT_TRUE(p->px == px) << p->name;
    }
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
