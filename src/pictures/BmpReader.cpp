#include "pictures/BmpReader.h"
