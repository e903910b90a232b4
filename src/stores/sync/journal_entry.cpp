/*
 * Gives journal operations their stored names and decides which entries write the same record.
 * Both name lookups use one table, so a name from journalOpName() reads back as the same
 * operation. The outbox relies on writesSameRecordAs() to fold edits together and to take a
 * refused change out of later ones.
 */
#include "journal_entry.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// A new operation needs a row here and a larger array size; without the row its name is an empty
// string that cannot be read back.
constexpr std::array<std::pair<JournalOp, QStringView>, 16> kNames { {
    { JournalOp::createTodos, u"createTodos" },
    { JournalOp::updateTodo, u"updateTodo" },
    { JournalOp::deleteTodo, u"deleteTodo" },
    { JournalOp::updateIndex, u"updateIndex" },
    { JournalOp::setFocus, u"setFocus" },
    { JournalOp::addPoints, u"addPoints" },
    { JournalOp::deductPoints, u"deductPoints" },
    { JournalOp::createRewardItem, u"createRewardItem" },
    { JournalOp::deleteRewardItem, u"deleteRewardItem" },
    { JournalOp::setRewardPool, u"setRewardPool" },
    { JournalOp::setTips, u"setTips" },
    { JournalOp::addTemplate, u"addTemplate" },
    { JournalOp::updateTemplate, u"updateTemplate" },
    { JournalOp::deleteTemplate, u"deleteTemplate" },
    { JournalOp::reorderTemplates, u"reorderTemplates" },
    { JournalOp::updateUserDescription, u"updateUserDescription" },
} };

} // namespace

QString journalOpName(JournalOp op)
{
    for (const auto &[known, name] : kNames) {
        if (known == op)
            return name.toString();
    }
    return {};
}

std::optional<JournalOp> journalOpFromName(const QString &name)
{
    for (const auto &[op, known] : kNames) {
        if (known == name)
            return op;
    }
    return std::nullopt;
}

bool JournalEntry::isWholeRecordWrite() const
{
    switch (op) {
    case JournalOp::updateTodo:
    case JournalOp::setRewardPool:
    case JournalOp::setTips:
    case JournalOp::updateTemplate:
    case JournalOp::updateUserDescription:
        return true;
    // Operations not listed above are kept as separate entries and are not undone inside later
    // ones.
    default:
        return false;
    }
}

bool JournalEntry::writesSameRecordAs(const JournalEntry &other) const
{
    // Two empty targets are equal, so two setTips entries of one account match, while updateTodo
    // on 5 and on 6 do not.
    return isWholeRecordWrite() && op == other.op && account == other.account && target == other.target;
}

} // namespace quendra
