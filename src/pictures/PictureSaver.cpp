#include "pictures/PictureSaver.h"
