/*
 * Keeps vendor keys as lower-cased strings in the machine's set, so that creating and looking up
 * agree whatever the letter case.
 */
#include "platform/Application.h"
#include "platform/headless/Headless.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace {
std::string VendorKey(const std::string& vendor, const std::string& product) { return Lower(vendor + "/" + product); }
}  // namespace

void TApplication::EnsureVendorKey(const std::string& Vendor, const std::string& Product) {
    // insert tells whether the key is new, so a repeat logs nothing.
    if (M().vendorKeys.insert(VendorKey(Vendor, Product)).second) Record("VendorKey created " + Vendor + "/" + Product);
}

namespace Headless {
bool VendorKeyExists(const std::string& vendor, const std::string& product) {
    return M().vendorKeys.count(VendorKey(vendor, product)) != 0;
}
}  // namespace Headless
