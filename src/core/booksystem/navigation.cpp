#include "core/booksystem/navigation.h"

namespace nolu {

BackTo gBackTo;

}  // namespace nolu
