// Checks shared by the map file loaders; each logs "Garbage In File" at the table site
// (269 for a fault in the first part, 279 in the second) and returns false.
#pragma once

#include "mapdata/mapdata.h"

// The pool's names end inside it: its last byte is a NUL.
bool name_pool_check(const TableHeader& pool);
// Record sizes hold every field read, and every parent is -1 or an area of the table.
bool feature_table_check(const TableHeader& features);
