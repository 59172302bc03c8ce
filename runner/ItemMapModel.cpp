/*
 * Packs type and list index into one number: type 2, index 15 gives 2015.
 */
#include "runner/ItemMapModel.h"

int ItemMapModel::ModuleCode() const {
    return static_cast<int>(type) * 1000 + idxinList;
}
