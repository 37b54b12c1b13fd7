// SimpleIni's code for the narrow-character interface, which needs no
// converter. Debian's header keeps the implementation behind
// SI_IMPLEMENTATION and ships it in a library built for ICU; building it here
// keeps ICU and that library out of the game.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

template class CSimpleIniTempl<char, SI_NoCase<char>, SI_ConvertA<char>>;
