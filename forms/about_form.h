#pragma once

#include <cstddef>

#include "forms/form.h"

namespace forms {

// aboutfrm, the modal about window.
const Window& aboutForm();

// The rows of aboutForm().controls by position, in table order (see MainControl).
enum class AboutControl : std::size_t {
    Frame1,
    Label3,
    Lbl_Title0,
    Lbl_Title1,
    buttonok,
    visitsite,
    Lbl_CopyRight,
};

}  // namespace forms
