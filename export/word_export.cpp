#include "export/word_export.h"
