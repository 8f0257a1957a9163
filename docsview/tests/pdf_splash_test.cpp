// Without a QGuiApplication the page renders through the image path: the
// same pixels as the in-place path.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "docsview/tests/pdf_render_cases.h"

namespace {

TEST(DocsPdfWithoutGui, SlicesRotationAndTransparencyRenderExactly) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    kivo_docs_testing::ExpectSolidSlicesInBothByteOrders();
}

}  // namespace
