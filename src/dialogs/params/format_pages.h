// The pages of the parameters dialog, format by format.
#pragma once

#include <memory>

#include "dialogs/params/params_page.h"

namespace qm {

std::unique_ptr<ParamsPage> NewJpegPage(const ParamsPageContext& context);
std::unique_ptr<ParamsPage> NewJpeg2000Page(const ParamsPageContext& context);
std::unique_ptr<ParamsPage> NewTiffPage(const ParamsPageContext& context);
std::unique_ptr<ParamsPage> NewGifPage(const ParamsPageContext& context);
std::unique_ptr<ParamsPage> NewBmpPage(const ParamsPageContext& context);
std::unique_ptr<ParamsPage> NewPcxPage(const ParamsPageContext& context);
std::unique_ptr<ParamsPage> NewPngPage(const ParamsPageContext& context);
std::unique_ptr<ParamsPage> NewTgaPage(const ParamsPageContext& context);

}  // namespace qm
