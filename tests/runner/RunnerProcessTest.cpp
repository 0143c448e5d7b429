#include "RunnerTestKit.h"
