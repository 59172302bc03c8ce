#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kalvo::sdk {

// The values of one item a product grants ("gun:3#5" gives {3, 5}).
struct InappRcvItemsObject {
    std::vector<int> listValue;
};

// What a product grants, as the catalogue's "receiver" lists it.
struct InappRcvObject {
    int vipPoint = 0;
    int removeads = 0;  // 1: the product removes ads
    std::string money;  // "gold:500,crystal:20"
    std::string items;  // "gun:3#5,hat:2"

    // Name to amount; a pair that is not "name:integer" is skipped.
    [[nodiscard]] std::map<std::string, int> getMoney() const;
    [[nodiscard]] int getGold() const;
    [[nodiscard]] int getCrystal() const;
    // Name to values; a pair that is not "name:integer#integer…" is skipped.
    [[nodiscard]] std::map<std::string, InappRcvItemsObject> getItems() const;
    // The number of item pairs.
    [[nodiscard]] int countAllItemRcv() const;
};

// One product of the catalogue.
struct PkgObject {
    std::string id;     // catalogue id the game buys by
    std::string sku;    // store product id
    int typeInapp = 0;  // 0 consumable, 1 non-consumable, 2 subscription
    std::string price;  // the catalogue's display price
    InappRcvObject rcv;
};

// The products of one country of the catalogue, by catalogue id and by store id (the same objects).
struct InappCountryOb {
    std::string countryCode;
    std::map<std::string, std::shared_ptr<PkgObject>, std::less<>> listWithId;
    std::map<std::string, std::shared_ptr<PkgObject>, std::less<>> listWithSku;

    InappCountryOb() = default;
    explicit InappCountryOb(std::string code) : countryCode(std::move(code)) {}
};

// The result handed to a buyer: status 1 bought, 0 failed or cancelled; `skuid` is the store id.
struct PurchaseCallback {
    int status = 0;
    std::string skuid;

    PurchaseCallback() = default;
    PurchaseCallback(int st, std::string sid) : status(st), skuid(std::move(sid)) {}
};

}  // namespace kalvo::sdk
