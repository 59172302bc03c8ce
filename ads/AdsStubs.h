#pragma once

#include "ads/AdsBase.h"

namespace kalvo::sdk {

// An adapter of a network this game does not carry: it holds no ad, fails every load at once and
// shows nothing.
class AdsStub : public AdsBase {
public:
    void tryLoadBanner(int type) override;
    void loadBanner(int type, AdCallBack cb) override;
    bool showBanner(int type, int pos, AdCallBack cb) override;
    bool showBanner(int type, const AdsRect& poscustom, AdCallBack cb) override;
    void hideBanner(int type) override;
    void destroyBanner(int type) override;
    void tryLoadNative() override {}
    void loadNative(AdCallBack cb) override;
    bool showNative(const AdsRect& pos, AdCallBack cb) override;
    void hideNative() override {}
    void tryLoadFull(bool isSplashAds) override;
    void loadFull(bool isSplashAds, AdCallBack cb) override;
    bool showFull(bool isSplashAds, AdCallBack cb) override;
    void tryloadGift() override;
    void loadGift(AdCallBack cb) override;
    bool showGift(AdCallBack cb) override;
    void InitAds() override {}
    [[nodiscard]] bool getFullLoaded(bool /*isSplashAds*/) override { return false; }
    [[nodiscard]] bool getGiftLoaded() override { return false; }
};

// Ids 0 and 10.
class AdsAdmod final : public AdsStub {
public:
    [[nodiscard]] std::string getname() override { return "admob"; }
};
// Id 1.
class AdsFB final : public AdsStub {
public:
    [[nodiscard]] std::string getname() override { return "fb"; }
};
// Id 2.
class AdsUnity final : public AdsStub {
public:
    [[nodiscard]] std::string getname() override { return "unity"; }
};
// Id 3.
class AdsIron final : public AdsStub {
public:
    [[nodiscard]] std::string getname() override { return "iron"; }
};
// Id 4.
class AdsStart final : public AdsStub {
public:
    [[nodiscard]] std::string getname() override { return "start"; }
};
// Id 5.
class AdsVungle final : public AdsStub {
public:
    [[nodiscard]] std::string getname() override { return "vungle"; }
};
// Id 7: its SDK is never started, so every load fails.
class AdsMoPub final : public AdsStub {
public:
    [[nodiscard]] std::string getname() override { return "mopub"; }
};

}  // namespace kalvo::sdk
