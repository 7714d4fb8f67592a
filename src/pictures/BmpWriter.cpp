#include "pictures/BmpWriter.h"
