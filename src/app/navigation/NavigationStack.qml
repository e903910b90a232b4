import QtQuick
import QtQuick.Controls
import Quendra

// The window's page stack. Navigator drives it through the nav* functions, which answer
// {item, removed} so it can tell waiting callers when their page has left.
StackView {
    id: stack

    /// The root page, rebuilt by navReplaceAllWithRoot.
    property Component rootComponent

    function _all() {
        const items = [];
        for (let i = 0; i < depth; ++i)
            items.push(get(i, StackView.DontLoad));
        return items;
    }

    function navPush(page, properties) {
        return {
            "item": push(page, properties || {}),
            "removed": []
        };
    }

    function navReplace(page, properties) {
        const old = currentItem;
        return {
            "item": replace(page, properties || {}),
            "removed": [old]
        };
    }

    function navReplaceAll(page, properties) {
        const old = _all();
        return {
            "item": replace(null, page, properties || {}),
            "removed": old
        };
    }

    function navReplaceAllWithRoot(page, properties) {
        return navReplaceAll(rootComponent, {});
    }

    function navPop(page, properties) {
        if (depth <= 1)
            return {
                "item": null,
                "removed": []
            };
        const old = currentItem;
        pop();
        return {
            "item": null,
            "removed": [old]
        };
    }

    initialItem: rootComponent
    // The keyboard starts on the screen on top (Tab from there, its own keys), unless a sheet
    // or dialog holds it.
    onCurrentItemChanged: if (currentItem && Navigator.layerCount === 0)
        currentItem.forceActiveFocus()
}
