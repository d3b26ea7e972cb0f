# The files of the page, at the top of the build tree and of its download:
# web/CMakeLists.txt makes them, and the download's check expects them.
set(MULSHOW_PAGE_FILES index.html explorer.css lesson.html)
