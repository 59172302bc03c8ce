// The remote ads document, read region by region into the ads configuration.
#include <string>

#include "ads/AdsRegionReader.h"
#include "fuzz/support/FuzzTarget.h"

void FuzzOne(std::string_view input) {
    kalvo::sdk::AdsRegionTable regions;
    (void)kalvo::sdk::ReadAdsRegions(input, regions, 0);
}
