#pragma once
// Unit zov: seven-segment display, numeric display, calculation tape and
// text replacement.
