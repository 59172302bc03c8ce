// The product catalogue, as downloaded or shipped: any text reads as a catalogue or as none.
#include <map>
#include <string>

#include "fuzz/support/FuzzTarget.h"
#include "sdk/InappUtil.h"

void FuzzOne(std::string_view input) {
    std::map<std::string, kalvo::sdk::InappCountryOb, std::less<>> catalogue;
    if (!kalvo::sdk::InappUtil::parserDataSkus(input, catalogue))
        FuzzCheck(catalogue.empty(), "a refused catalogue lists nothing");
}
