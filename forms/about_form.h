#pragma once

#include "forms/form.h"

namespace forms {

// aboutfrm, the modal about window.
const Window& aboutForm();

}  // namespace forms
