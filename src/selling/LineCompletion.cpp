/*
 * Completes a typed item through ProductLookup: a bar code is first mapped to its ProductID, then
 * the product is read by that ID. An empty result at either step means no line.
 */
#include "selling/LineCompletion.h"

std::optional<CompletedLine> CompleteLine(const QString &itemText, ProductLookup &catalogue)
{
    if (itemText.isEmpty())
        return std::nullopt;
    // Text that is not a bar code is taken as a ProductID as it stands.
    const QString code = IsUPCCode(itemText) ? catalogue.productIDByUPC(itemText) : itemText;
    if (code.isEmpty())
        return std::nullopt;
    const ProductDetails product = catalogue.product(code);
    // A product with an empty ID stands for none found.
    if (product.productID.isEmpty())
        return std::nullopt;
    return CompletedLine{product.productID, product.description, QStringLiteral("1"), product.price};
}

QString ItemNotFoundMessage(const QString &itemText)
{
    return QStringLiteral("Item %1 not found.").arg(itemText);
}
