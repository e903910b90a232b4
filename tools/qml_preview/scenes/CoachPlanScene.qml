import QtQuick
import Quendra

// The coach's plan for a vague task: answers "yes, in the list", picks the first task and
// "vague", then shows an answer as the AI would stream it, rendered as markdown. Without an AI
// the request ends at once, so the option shows too. The pages take about 14 s to type.
QuestionPage {
    id: coach

    width: 420
    height: 820

    Connections {
        function onOptionsHiddenChanged() {
            if (coach.pageState.optionsHidden)
                return;
            switch (coach.pageState.pageName) {
            case "QuestionView":
                coach.pageState.choose(0);
                break;
            case "SelectView":
                coach.pageState.selectTask(0);
                break;
            case "ProcrastinationTypeView":
                coach.pageState.choose(0);
                break;
            case "AbsoluteView":
                coach.pageState.planBuffer.text = "```markdown\n## 第一步：打开文档\n\n先别想整份报告，**只打开**上季度的总结文件。\n\n### 拆成小步骤\n1. 打开电脑上的报告文件夹\n2. 新建一个文档，写下标题\n3. 把三个要点列成 *一句话* 的提纲\n4. 复制第一张数据图表\n\n### 怎么开始\n- 现在就双击文件夹，计时两分钟\n\n行动之后，任务才会逐渐清晰。你可以的！💪\n```";
                break;
            }
        }

        target: coach.pageState
    }
}
