#pragma once

class QString;

// The text shown for an exception caught in flight (call inside a catch block).
QString currentExceptionText();
