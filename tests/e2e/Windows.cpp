/*
 * Finds, inspects and controls windows by running xdotool, xprop and xwininfo in the given
 * environment and parsing the text they print. Nothing is remembered between calls, so each answer
 * holds only for the moment its tool ran, and callers poll when a change is under way. A query
 * whose tool fails gives an empty, zero or Gone result, which suits such polling.
 */
#include "Windows.h"

#include "WaitFor.h"
#include "XTool.h"

namespace lumbra::e2e {
namespace {

const QString kXdotool = QStringLiteral("xdotool");

// xdotool matches names with POSIX extended expressions.
QString startingWith(const QString& start) {
    // The caret ties the match to the start of the name, and special characters get a backslash:
    // "a.b" becomes "^a\.b", whose dot matches only a dot.
    QString pattern = QStringLiteral("^");
    for (const QChar c : start) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c)) pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern;
}

// Without the closing dollar, a search for "Save" would also find "Save as".
QString exactly(const QString& caption) { return startingWith(caption) + QLatin1Char('$'); }

// Of several matches, one id per line, the first is taken. Empty output fails the number
// conversion and gives no window instead of window 0.
std::optional<WindowId> firstWindow(const ToolResult& search) {
    if (!search.succeeded) return std::nullopt;
    bool isNumber = false;
    const WindowId window = search.output.split('\n').value(0).toUInt(&isNumber);
    return isNumber ? std::optional(window) : std::nullopt;
}

// The number that follows "label" in a tool's output, such as "Width: 473" in xwininfo's.
std::optional<int> numberAfter(const QByteArray& output, const char* label, qsizetype from = 0) {
    const qsizetype at = output.indexOf(label, from);
    if (at < 0) return std::nullopt;
    // Only the rest of the label's own line is read, and its first word must be the number: "  473
    // by 419" gives 473.
    const QByteArray rest = output.mid(at + qsizetype(qstrlen(label))).split('\n').value(0).simplified();
    bool isNumber = false;
    const int value = rest.split(' ').value(0).toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

}  // namespace

// xdotool's own --sync gives up at the first X error, and a window that closes while it searches (a
// dialog going as a message box comes) raises one: the search is repeated instead, within the patience.
std::optional<WindowId> Windows::waitForName(const QString& pattern) const {
    // Each try overwrites this, so after a timeout it holds the last try's empty result.
    std::optional<WindowId> found;
    waitFor([&] {
        found = firstWindow(runXTool(environment_, kXdotool, {"search", "--name", pattern}));
        return found.has_value();
    });
    return found;
}

std::optional<WindowId> Windows::waitForCaption(const QString& caption) const {
    return waitForName(exactly(caption));
}

std::optional<WindowId> Windows::waitForCaptionStarting(const QString& start) const {
    return waitForName(startingWith(start));
}

// Searches once without waiting, so it can also be polled for a window's disappearance.
bool Windows::existsWithCaption(const QString& caption) const {
    return firstWindow(runXTool(environment_, kXdotool, {"search", "--name", exactly(caption)})).has_value();
}

QString Windows::caption(WindowId window) const {
    return textProperty(window, QStringLiteral("_NET_WM_NAME"));
}

QString Windows::taskListName(WindowId window) const {
    return textProperty(window, QStringLiteral("_NET_WM_ICON_NAME"));
}

// Returns what xprop printed, name and type included, not just the value.
QString Windows::property(WindowId window, const QString& name) const {
    const ToolResult shown =
        runXTool(environment_, QStringLiteral("xprop"), {"-id", QString::number(window), name});
    const QString text = QString::fromUtf8(shown.output);
    // xprop says "NAME:  not found." for a property the window lacks.
    return shown.succeeded && !text.contains(QStringLiteral("not found")) ? text.trimmed() : QString();
}

QString Windows::textProperty(WindowId window, const QString& property) const {
    const ToolResult name =
        runXTool(environment_, QStringLiteral("xprop"), {"-id", QString::number(window), property});
    const QString text = QString::fromUtf8(name.output);
    const qsizetype open = text.indexOf(QLatin1Char('"'));
    const qsizetype close = text.lastIndexOf(QLatin1Char('"'));
    // Cuts between the outermost quotes, so quotes within the text survive. A missing property
    // prints none and gives an empty string, as an empty value does.
    return open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : QString();
}

WindowState Windows::state(WindowId window) const {
    const ToolResult property =
        runXTool(environment_, QStringLiteral("xprop"), {"-id", QString::number(window), "WM_STATE"});
    // xprop fails for an id the server no longer knows, which is how a closed window is told from
    // one that is merely withdrawn.
    if (!property.succeeded) return WindowState::Gone;
    if (property.output.contains("window state: Normal")) return WindowState::Normal;
    if (property.output.contains("window state: Iconic")) return WindowState::Iconic;
    return WindowState::Withdrawn;
}

std::optional<WindowGeometry> Windows::geometry(WindowId window) const {
    const ToolResult info =
        runXTool(environment_, QStringLiteral("xwininfo"), {"-id", QString::number(window)});
    // A minimised window is not viewable, so it has no geometry here.
    if (!info.succeeded || !info.output.contains("Map State: IsViewable")) return std::nullopt;
    const ToolResult extents = runXTool(environment_, QStringLiteral("xprop"),
                                        {"-id", QString::number(window), "_NET_FRAME_EXTENTS"});
    // The full label is needed because xwininfo also prints a relative upper-left X and Y.
    const auto x = numberAfter(info.output, "Absolute upper-left X:");
    const auto y = numberAfter(info.output, "Absolute upper-left Y:");
    const auto width = numberAfter(info.output, "Width:");
    const auto height = numberAfter(info.output, "Height:");
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QList<QByteArray> sides = extents.output.mid(extents.output.indexOf('=') + 1).split(',');
    // Without an equals sign the window has no frame extents yet; the answer is then empty rather
    // than a geometry with a zero frame.
    if (!x || !y || !width || !height || !extents.output.contains('=') || sides.size() != 4)
        return std::nullopt;
    // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3: extents of "1, 1, 20,
    // 5" give a top of 20.
    const QMargins frame(sides[0].trimmed().toInt(), sides[2].trimmed().toInt(), sides[1].trimmed().toInt(),
                         sides[3].trimmed().toInt());
    return WindowGeometry{QRect(*x, *y, *width, *height), frame};
}

std::optional<QSize> Windows::fixedSize(WindowId window) const {
    const ToolResult hints =
        runXTool(environment_, QStringLiteral("xprop"), {"-id", QString::number(window), "WM_NORMAL_HINTS"});
    // "program specified minimum size: 473 by 419"
    const auto size = [&](const char* label) -> std::optional<QSize> {
        const auto width = numberAfter(hints.output, label);
        // The search starts at the label because each size line has its own " by "; from the start
        // of the output, the maximum would get the minimum's height.
        const auto height = numberAfter(hints.output, " by ", hints.output.indexOf(label));
        if (!width || !height) return std::nullopt;
        return QSize(*width, *height);
    };
    const auto smallest = size("minimum size:");
    const auto largest = size("maximum size:");
    // A size counts as fixed only when both limits are given and equal; a missing maximum compares
    // unequal.
    return smallest && smallest == largest ? smallest : std::nullopt;
}

std::optional<WindowId> Windows::activeWindow() const {
    return firstWindow(runXTool(environment_, kXdotool, {"getactivewindow"}));
}

int Windows::visibleWindowsOf(qint64 pid) const {
    const ToolResult search =
        runXTool(environment_, kXdotool, {"search", "--onlyvisible", "--pid", QString::number(pid)});
    // Trimming drops the newline after the last id, which would otherwise count as one more
    // window: "12\n34\n" gives 2.
    return search.succeeded ? int(search.output.trimmed().split('\n').size()) : 0;
}

void Windows::minimise(WindowId window) const {
    xtoolOutput(environment_, kXdotool, {"windowminimize", QString::number(window)});
}

void Windows::activate(WindowId window) const {
    xtoolOutput(environment_, kXdotool, {"windowactivate", QString::number(window)});
}

}  // namespace lumbra::e2e
