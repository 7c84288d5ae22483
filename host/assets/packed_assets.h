// The table packed from the page folder at build time. Defined by the library that
// vellmoor_pack_ui generates, so the main executable and its test variants each link the
// folder they serve.
#pragma once

#include "assets/asset_table.h"

namespace vellmoor {

const AssetTable& packed_assets();

}  // namespace vellmoor
