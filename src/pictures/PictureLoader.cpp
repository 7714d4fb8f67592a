#include "pictures/PictureLoader.h"
