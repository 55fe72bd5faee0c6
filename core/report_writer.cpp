#include "core/report_writer.h"
