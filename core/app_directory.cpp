#include "core/app_directory.h"
