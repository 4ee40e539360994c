// The support library's own translation unit, so that it builds while it holds
// only headers.
