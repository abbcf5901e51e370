// A folder that no layer names.
#pragma once
