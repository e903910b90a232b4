import QtQuick
import Quendra

// Every block kind and inline style of the markdown dialect, as the coach shows them.
Rectangle {
    width: 520
    height: renderer.height + 32
    color: "white"

    MarkdownRenderer {
        id: renderer

        x: 16
        y: 16
        width: parent.width - 32
        text: "# 一级标题 Heading 1\n## 二级标题\n### 三级标题\n#### 四级标题\n##### 五级标题\n###### 六级标题\n"
              + "普通段落：***粗斜体***、**粗体**、__也是粗体__、*斜体*、~~删除线~~、`行内代码` 和标签 #专注 #ADHD。\n"
              + "\n- 第一步：站起来\n  - 嵌套的无序项\n    1. 更深的有序项\n    2. 第二项\n- 第二步 _a_b_c_\n"
              + "1. 打开书\n2. 读一行 **就好**\n12. 第十二项\n"
              + "- [x] 已完成的事\n- [ ] 还没做的事\n  - [ ] 嵌套的待办\n"
              + "---\n```cpp\nint main() {\n    return 0; // 一行很长很长的代码，超出宽度时可以横向滚动 …………………………\n}\n```\n"
              + "![不能加载的图片](https://127.0.0.1:1/none.png)\n**没有配对的星号后面的字"
    }
}
