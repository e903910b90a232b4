.pragma library

// Searches the visual tree below item: delegates of views and the contents of popups are not
// QObject children of their view or popup, so TestCase.findChild misses them.
function findItem(item, objectName) {
    if (!item)
        return null;
    if (item.objectName === objectName)
        return item;
    const kids = item.children || [];
    let hasContent = false;
    for (let i = 0; i < kids.length; ++i) {
        hasContent = hasContent || kids[i] === item.contentItem;
        const found = findItem(kids[i], objectName);
        if (found)
            return found;
    }
    if (item.contentItem && !hasContent)
        return findItem(item.contentItem, objectName);
    return null;
}

// Every item below item with that object name, in tree order.
function findItems(item, objectName, out) {
    out = out || [];
    if (!item)
        return out;
    if (item.objectName === objectName)
        out.push(item);
    const kids = item.children || [];
    for (let i = 0; i < kids.length; ++i)
        findItems(kids[i], objectName, out);
    return out;
}

// Whether item and all its ancestors are visible.
function shown(item) {
    for (let p = item; p; p = p.parent) {
        if (!p.visible)
            return false;
    }
    return true;
}
